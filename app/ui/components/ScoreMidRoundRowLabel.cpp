/*
 * Keeps a cell's plain text apart from the text on show, so that a count-up can take over the
 * display for a while. The row sets the values and then calls start_count_up; from there _process
 * adds up the frame times and asks count_up_text for the text at that moment. The text depends on
 * elapsed time, not on the number of frames, so a slow frame skips values instead of stretching
 * the count.
 */
#include "app/ui/components/ScoreMidRoundRowLabel.h"
#include <algorithm>
#include <cmath>
#include <cstdlib>

ScoreMidRoundRowLabel::ScoreMidRoundRowLabel(QQuickItem* parent) : Node(parent) {}

void ScoreMidRoundRowLabel::set_round_num(int v) {
    if (_round_num == v) return;
    _round_num = v;
    emit round_num_changed();
    emit look_changed();
}

void ScoreMidRoundRowLabel::set_current_round(int v) {
    if (_current_round == v) return;
    _current_round = v;
    emit current_round_changed();
    emit look_changed();
}

void ScoreMidRoundRowLabel::set_row_text(const QString& v) {
    if (_row_text == v) return;
    _row_text = v;
    // While counting, a new text is stored but not shown, as it would flash between two steps.
    if (!_counting) _show(_row_text);
    emit row_text_changed();
}

void ScoreMidRoundRowLabel::set_row_value(int v) {
    if (_row_value == v) return;
    _row_value = v;
    emit row_value_changed();
}

void ScoreMidRoundRowLabel::set_previous_row_value(int v) {
    if (_previous_row_value == v) return;
    _previous_row_value = v;
    emit previous_row_value_changed();
}

void ScoreMidRoundRowLabel::set_selected(bool v) {
    if (_selected == v) return;
    _selected = v;
    emit selected_changed();
    emit look_changed();
}

void ScoreMidRoundRowLabel::set_highlight_enabled(bool v) {
    if (_highlight_enabled == v) return;
    _highlight_enabled = v;
    emit highlight_enabled_changed();
    emit look_changed();
}

void ScoreMidRoundRowLabel::_show(const QString& text) {
    if (_shown_text == text) return;
    _shown_text = text;
    emit shown_text_changed();
}

// The steps share half a second but none is shorter than 0.03 s: 10 steps take 0.05 s each, while
// 25 would get 0.02 s and are held at 0.03 s, 0.75 s in all.
double ScoreMidRoundRowLabel::step_delay(int steps) { return std::max(0.5 / std::max(steps, 1), 0.03); }

QString ScoreMidRoundRowLabel::count_up_text(double elapsed) const {
    const int d = _row_value - _previous_row_value;
    const int n = std::abs(d);
    int done = 0;
    // From 19 to 27 there are 8 steps of 0.0625 s, so at 0.875 s two are done and the text is
    // "+21". The small term keeps floor from losing a step when the division lands just under a
    // whole number.
    if (elapsed >= COUNT_UP_DELAY) done = std::min(n, int(std::floor((elapsed - COUNT_UP_DELAY) / step_delay(n) + 1e-9)));
    const int value = _previous_row_value + (d > 0 ? done : -done);
    return (d > 0 && value > 0) ? QStringLiteral("+%1").arg(value) : QString::number(value);
}

void ScoreMidRoundRowLabel::start_count_up() {
    if (!is_inside_tree() || !is_current()) return;
    if (_row_value == _previous_row_value) {
        _show(QString::number(_row_value));
        return;
    }
    _counting = true;
    _elapsed = 0.0;
    // Shows the old sum during the delay.
    _show(count_up_text(0.0));
    set_process(true);
}

void ScoreMidRoundRowLabel::_process(double delta) {
    if (!_counting) return;
    _elapsed += delta;
    _show(count_up_text(_elapsed));
    // The delay plus all steps: 8 steps end at 0.75 + 0.5 = 1.25 s.
    const double end = COUNT_UP_DELAY + step_delay(std::abs(_row_value - _previous_row_value)) * std::abs(_row_value - _previous_row_value);
    if (_elapsed + 1e-9 >= end) {
        _counting = false;
        set_process(false);
    }
}
