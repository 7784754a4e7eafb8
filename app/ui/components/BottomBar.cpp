#include "app/ui/components/BottomBar.h"

BottomBar::BottomBar(QQuickItem* parent) : BottomBarBase(parent) {}

void BottomBar::set_shooter_name(const QString& n) { _shooter_name = n; request_rebuild(); emit changed(); }
void BottomBar::set_score(int s) { _score = s; request_rebuild(); emit changed(); }
void BottomBar::set_score_text(const QString& t) { _score_text = t; request_rebuild(); emit changed(); }
void BottomBar::set_score_suffix(const QString& s) { _score_suffix = s; request_rebuild(); emit changed(); }

void BottomBar::rebuild() {
    QString score = _score_text;
    if (score.isEmpty()) score = _score_suffix.isEmpty() ? QString::number(_score) : QStringLiteral("%1 %2").arg(_score).arg(_score_suffix);
    // Without its name line the bar builds neither line.
    if (!set_line(QStringLiteral("GrayGradient/WhiteGradient/NameAndScore"),
                  {{fitted_name(_shooter_name), true, NAME_SIZE}, {QLatin1String(SEPARATOR) + score}}))
        return;
    rebuild_tally();
}

void BottomBar::record_base_positions() {
    if (QQuickItem* hit = get_node_or_null(QStringLiteral("Hit"))) _hit_base_x = hit->x();
    if (QQuickItem* miss = get_node_or_null(QStringLiteral("Miss"))) _miss_base_x = miss->x();
}

void BottomBar::show_hit(int best_score, int possible) {
    show_result(get_node_or_null(QStringLiteral("Hit")), get_node_or_null(QStringLiteral("Miss")), best_score, possible, 0.0, _slide);
}

void BottomBar::reset_hit_miss(bool animated) {
    QQuickItem* hit = get_node_or_null(QStringLiteral("Hit"));
    QQuickItem* miss = get_node_or_null(QStringLiteral("Miss"));
    if (!hit || !miss) return;
    reset_panels({{hit, _hit_base_x}, {miss, _miss_base_x}}, animated, _slide);
}
