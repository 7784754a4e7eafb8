/*
 * Shows two shooters in one bar, with a name line and a pair of result panels for each. Names and
 * scores sit in arrays indexed from 0, while show_hit() and reset_hit_miss() take shooter numbers
 * from 1. Setters request a rebuild, and rebuild() composes both lines along with the tally and
 * the clock. The panel positions must be recorded before a reset uses them.
 */
#include "app/ui/components/BottomBar2.h"
#include "app/ScenePaths.h"
#include "engine/LayoutPaths.h"

VELMO_LAYOUT_PATHS(ScenePaths::BOTTOM_BAR_2, {"NameMeasure", "ClockTimer", BottomBarBase::NAME_LINE_PATH, BottomBar2::NAME_LINE_2_PATH,
                                              BottomBarBase::TALLY_LINE_PATH, BottomBarBase::CLOCK_LINE_PATH, "Hit", "Miss", "Hit2", "Miss2"});

BottomBar2::BottomBar2(QQuickItem* parent) : BottomBarBase(parent) {}

void BottomBar2::set_name(int i, const QString& n) {
    // The index goes unchecked into the array, so callers must pass 0 or 1.
    if (n == _names[i]) return;
    _names[i] = n;
    request_rebuild();
    if (i == 0) emit shooter_1_name_changed();
    else emit shooter_2_name_changed();
}

void BottomBar2::set_score(int i, int s) {
    if (s == _scores[i]) return;
    _scores[i] = s;
    request_rebuild();
    if (i == 0) emit shooter_1_score_changed();
    else emit shooter_2_score_changed();
}

void BottomBar2::set_show_scores(bool on) {
    if (on == _show_scores) return;
    _show_scores = on;
    request_rebuild();
    emit show_scores_changed();
}

// A missing line is skipped; the others are still built.
void BottomBar2::rebuild() {
    // Without scores the rest is empty and the line holds the name alone.
    const QString left_rest = _show_scores ? QLatin1String(SEPARATOR) + QStringLiteral("%1 Pts.").arg(_scores[0]) : QString();
    QList<Run> left{{fitted_name(_names[0], left_rest), true, NAME_SIZE}};
    if (_show_scores) left.append({left_rest});
    if (has_line(NAME_LINE_PATH) && set_line(_name_line, rich_text(left))) emit name_line_changed();
    // Mirrors the left line: the score comes first and the separator follows it, so the second
    // name ends the line.
    const QString right_rest = _show_scores ? QStringLiteral("%1 Pts.").arg(_scores[1]) + QLatin1String(SEPARATOR) : QString();
    QList<Run> right;
    if (_show_scores) right.append({right_rest});
    right.append({fitted_name(_names[1], right_rest), true, NAME_SIZE});
    // The line test comes first, so set_line() is not called for a missing line.
    if (has_line(NAME_LINE_2_PATH) && set_line(_name_line_2, rich_text(right))) emit name_line_2_changed();
    rebuild_tally();
    rebuild_clock();
}

void BottomBar2::record_base_positions() {
    for (Side& s : _sides) {
        if (QQuickItem* hit = required_node(QLatin1String(s.hit))) s.hit_base_x = hit->x();
        if (QQuickItem* miss = required_node(QLatin1String(s.miss))) s.miss_base_x = miss->x();
    }
}

void BottomBar2::show_hit(int best_score, int possible, int shooter_index) {
    // Number 2 selects the second side; any other number selects the first.
    const int i = shooter_index == 2 ? 1 : 0;
    Side& s = _sides[i];
    const QString* changed = show_result({required_node(QLatin1String(s.hit)), required_node(QLatin1String(s.miss)), s.hit_label, s.miss_label},
                                         best_score, possible, i == 0 ? 0.0 : width(), s.slide);
    // The returned address tells which of the four labels changed; a null pointer matches none and
    // emits nothing.
    if (changed == &_hit_label) emit hit_label_changed();
    else if (changed == &_miss_label) emit miss_label_changed();
    else if (changed == &_hit_label_2) emit hit_label_2_changed();
    else if (changed == &_miss_label_2) emit miss_label_2_changed();
}

void BottomBar2::reset_hit_miss(bool animated, int shooter_index) {
    for (int i = 0; i < 2; ++i) {
        // 1 resets the first side, 2 the second, and any other number both, unlike show_hit(),
        // where it means the first.
        const bool wanted = shooter_index == 1 ? i == 0 : shooter_index == 2 ? i == 1
                                                                             : true;
        if (!wanted) continue;
        Side& s = _sides[i];
        QQuickItem* hit = required_node(QLatin1String(s.hit));
        QQuickItem* miss = required_node(QLatin1String(s.miss));
        // A side lacking a panel is skipped while the other is still reset, each with its own
        // slide.
        if (hit && miss) reset_panels({{hit, s.hit_base_x}, {miss, s.miss_base_x}}, animated, s.slide);
    }
}
