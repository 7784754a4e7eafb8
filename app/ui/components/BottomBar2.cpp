#include "app/ui/components/BottomBar2.h"

BottomBar2::BottomBar2(QQuickItem* parent) : BottomBarBase(parent) {}

void BottomBar2::set_name(int i, const QString& n) { _names[i] = n; request_rebuild(); emit changed(); }
void BottomBar2::set_score(int i, int s) { _scores[i] = s; request_rebuild(); emit changed(); }
void BottomBar2::set_show_scores(bool on) { _show_scores = on; request_rebuild(); emit changed(); }

// A missing line is skipped; the others are still built.
void BottomBar2::rebuild() {
    QList<Run> left{{fitted_name(_names[0]), true, NAME_SIZE}};
    if (_show_scores) left.append({QLatin1String(SEPARATOR) + QStringLiteral("%1 Pts.").arg(_scores[0])});
    set_line(QStringLiteral("GrayGradient/WhiteGradient/NameAndScore"), left);
    QList<Run> right;
    if (_show_scores) right.append({QStringLiteral("%1 Pts.").arg(_scores[1]) + QLatin1String(SEPARATOR)});
    right.append({fitted_name(_names[1]), true, NAME_SIZE});
    set_line(QStringLiteral("GrayGradient2/WhiteGradient/NameAndScore"), right);
    rebuild_tally();
    rebuild_clock();
}

void BottomBar2::record_base_positions() {
    for (Side& s : _sides) {
        if (QQuickItem* hit = get_node_or_null(QLatin1String(s.hit))) s.hit_base_x = hit->x();
        if (QQuickItem* miss = get_node_or_null(QLatin1String(s.miss))) s.miss_base_x = miss->x();
    }
}

void BottomBar2::show_hit(int best_score, int possible, int shooter_index) {
    const int i = shooter_index == 2 ? 1 : 0;
    Side& s = _sides[i];
    show_result(get_node_or_null(QLatin1String(s.hit)), get_node_or_null(QLatin1String(s.miss)), best_score, possible, i == 0 ? 0.0 : width(),
                s.slide);
}

void BottomBar2::reset_hit_miss(bool animated, int shooter_index) {
    for (int i = 0; i < 2; ++i) {
        const bool wanted = shooter_index == 1 ? i == 0 : shooter_index == 2 ? i == 1 : true;
        if (!wanted) continue;
        Side& s = _sides[i];
        QQuickItem* hit = get_node_or_null(QLatin1String(s.hit));
        QQuickItem* miss = get_node_or_null(QLatin1String(s.miss));
        if (hit && miss) reset_panels({{hit, s.hit_base_x}, {miss, s.miss_base_x}}, animated, s.slide);
    }
}
