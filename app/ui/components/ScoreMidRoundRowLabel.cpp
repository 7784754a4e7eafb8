#include "app/ui/components/ScoreMidRoundRowLabel.h"
#include <QColor>
#include <QFont>
#include <algorithm>
#include <cmath>
#include <cstdlib>

ScoreMidRoundRowLabel::ScoreMidRoundRowLabel(QQuickItem* parent) : Node(parent) {}

void ScoreMidRoundRowLabel::set_round_num(int v) {
    _round_num = v;
    if (is_inside_tree()) _apply_look();
    emit changed();
}

void ScoreMidRoundRowLabel::set_row_text(const QString& v) {
    _row_text = v;
    if (is_inside_tree()) _apply_look();
    emit changed();
}

void ScoreMidRoundRowLabel::set_selected(bool v) {
    _selected = v;
    if (is_inside_tree()) _apply_look();
    emit changed();
}

void ScoreMidRoundRowLabel::set_highlight_enabled(bool v) {
    _highlight_enabled = v;
    if (is_inside_tree()) _apply_look();
    emit changed();
}

void ScoreMidRoundRowLabel::_ready() { _apply_look(); }

void ScoreMidRoundRowLabel::_show(const QString& text) {
    if (QQuickItem* label = get_node_or_null(QStringLiteral("Label"))) label->setProperty("text", text);
}

void ScoreMidRoundRowLabel::_apply_look() {
    if (!_counting) _show(_row_text);
    const bool odd = std::abs(_round_num) % 2 == 1;
    if (QQuickItem* g = get_node_or_null(QStringLiteral("Gradient"))) g->setVisible(odd);
    QQuickItem* label = get_node_or_null(QStringLiteral("Label"));
    if (label) label->setProperty("color", QColor(odd ? "#F9F6ED" : "#342C2C"));
    if (objectName() != QLatin1String("Order"))
        if (QQuickItem* c = get_node_or_null(QStringLiteral("Color"))) {
            const bool show = odd && _selected && _highlight_enabled;
            if (show) c->setProperty("color", QColor("#CC5019"));
            c->setVisible(show);
        }
    if (!label) return;
    QFont f = label->property("font").value<QFont>();
    if (is_current() && !f.bold()) {
        f.setBold(true);
        label->setProperty("font", f);
        _bold_applied = true;
    } else if (!is_current() && _bold_applied) {
        f.setBold(false);
        label->setProperty("font", f);
        _bold_applied = false;
    }
}

double ScoreMidRoundRowLabel::step_delay(int steps) { return std::max(0.5 / std::max(steps, 1), 0.03); }

QString ScoreMidRoundRowLabel::count_up_text(double elapsed) const {
    const int d = _row_value - _previous_row_value;
    const int n = std::abs(d);
    int done = 0;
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
    _show(count_up_text(0.0));
    set_process(true);
}

void ScoreMidRoundRowLabel::_process(double delta) {
    if (!_counting) return;
    _elapsed += delta;
    _show(count_up_text(_elapsed));
    const double end = COUNT_UP_DELAY + step_delay(std::abs(_row_value - _previous_row_value)) * std::abs(_row_value - _previous_row_value);
    if (_elapsed + 1e-9 >= end) {
        _counting = false;
        set_process(false);
    }
}
