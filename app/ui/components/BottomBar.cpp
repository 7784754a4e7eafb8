/*
 * Builds the name and score line and drives the two result panels. The setters store a value,
 * request a rebuild and then signal the change; rebuild() composes the text from the stored
 * values. record_base_positions() has to run before reset_hit_miss(), which hands the recorded x
 * positions to reset_panels().
 */
#include "app/ui/components/BottomBar.h"
#include "app/ScenePaths.h"
#include "engine/LayoutPaths.h"

VELMO_LAYOUT_PATHS(ScenePaths::BOTTOM_BAR, {"NameMeasure", "ClockTimer", BottomBarBase::NAME_LINE_PATH, BottomBarBase::TALLY_LINE_PATH,
                                            BottomBarBase::CLOCK_LINE_PATH, "Hit", "Miss"});

BottomBar::BottomBar(QQuickItem* parent) : BottomBarBase(parent) {}

void BottomBar::set_shooter_name(const QString& n) {
    if (n == _shooter_name) return;
    _shooter_name = n;
    request_rebuild();
    emit shooter_name_changed();
}

void BottomBar::set_score(int s) {
    if (s == _score) return;
    _score = s;
    request_rebuild();
    emit score_changed();
}

void BottomBar::set_score_text(const QString& t) {
    if (t == _score_text) return;
    _score_text = t;
    request_rebuild();
    emit score_text_changed();
}

void BottomBar::set_score_suffix(const QString& s) {
    if (s == _score_suffix) return;
    _score_suffix = s;
    request_rebuild();
    emit score_suffix_changed();
}

void BottomBar::rebuild() {
    QString score = _score_text;
    // A non-empty score text wins over the number: score 42 with suffix "Pts." gives "42 Pts.",
    // and with an empty suffix "42".
    if (score.isEmpty()) score = _score_suffix.isEmpty() ? QString::number(_score) : QStringLiteral("%1 %2").arg(_score).arg(_score_suffix);
    // Without its name line the bar builds neither line.
    if (!has_line(NAME_LINE_PATH)) return;
    const QString rest = QLatin1String(SEPARATOR) + score;
    // The score part is built first because fitted_name() takes it along with the name.
    if (set_line(_name_line, rich_text({{fitted_name(_shooter_name, rest), true, NAME_SIZE}, {rest}})))
        emit name_line_changed();
    rebuild_tally();
}

void BottomBar::record_base_positions() {
    // A panel that is not found leaves its base at 0.
    if (QQuickItem* hit = required_node(QStringLiteral("Hit"))) _hit_base_x = hit->x();
    if (QQuickItem* miss = required_node(QStringLiteral("Miss"))) _miss_base_x = miss->x();
}

void BottomBar::show_hit(int best_score, int possible) {
    const QString* changed =
        show_result({required_node(QStringLiteral("Hit")), required_node(QStringLiteral("Miss")), _hit_label, _miss_label}, best_score, possible, 0.0, _slide);
    // Compares addresses, not texts, so the right signal goes out even when both labels read the
    // same.
    if (changed == &_hit_label) emit hit_label_changed();
    else if (changed == &_miss_label) emit miss_label_changed();
}

void BottomBar::reset_hit_miss(bool animated) {
    QQuickItem* hit = required_node(QStringLiteral("Hit"));
    QQuickItem* miss = required_node(QStringLiteral("Miss"));
    // Both panels are needed; with one missing neither is moved.
    if (!hit || !miss) return;
    reset_panels({{hit, _hit_base_x}, {miss, _miss_base_x}}, animated, _slide);
}
