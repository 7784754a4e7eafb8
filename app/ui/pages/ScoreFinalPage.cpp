#include "app/ui/pages/ScoreFinalPage.h"
#include "app/ScenePaths.h"
#include "app/ui/components/ListItems.h"
#include "app/ui/components/ScoreFinalStats.h"
#include "app/ui/components/ScorePostRoundRow.h"
#include "app/ui/components/Scroll_Container.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/Tween.h"

VELMO_LAYOUT_PATHS(ScenePaths::SCORE_FINAL, {"Leaderboard", "Leaderboard/List", "Stats/Scroll", "Stats/Scroll/List", "Stats/RightScrollBar"});

ScoreFinalPage::ScoreFinalPage(QQuickItem* parent) : ScorePage(ScoreModel::Redo::FreesPage, parent) {}

void ScoreFinalPage::_ready() {
    ScorePage::_ready();
    rebuild();
    _setup_scroll_bar();
    if (QQuickItem* board = required_node(QStringLiteral("Leaderboard"))) {
        Tween* tw = tree()->create_tween(this);
        tw->tween_interval(LEADERBOARD_DELAY);
        tw->tween_property(board, "height", LEADERBOARD_HEIGHT, 0.5).set_ease(QEasingCurve::InOutSine);
    }
}

void ScoreFinalPage::rebuild() {
    const ScoreModel& m = *model();
    if (QQuickItem* list = required_node(QStringLiteral("Leaderboard/List"))) {
        free_list_items(list);
        int n = 0;
        for (const RankedShooter& r : m.ranked()) {
            auto* row = qobject_cast<ScorePostRoundRow*>(tree()->instantiate(QLatin1String(ROW_SCENE)));
            if (!row) break;
            row->set_name(QStringLiteral("Row%1").arg(++n));
            row->set_rank(r.rank);
            row->set_shooter(r.shooter.value(QStringLiteral("name")).toString());
            row->set_total(r.shown_total);
            row->set_show_total(m.show_totals());
            tree_add_child(list, row);
        }
    }
    _build_cards();
}

Scroll_Container* ScoreFinalPage::_card_area() const { return required<Scroll_Container>(QStringLiteral("Stats/Scroll")); }

void ScoreFinalPage::_build_cards() {
    QQuickItem* list = required_node(QStringLiteral("Stats/Scroll/List"));
    if (!list) return;
    free_list_items(list);
    const ScoreModel& m = *model();
    const bool criticals = m.show_criticals();
    int n = 0;
    for (const RankedShooter& r : m.ranked_cards()) {
        auto* card = qobject_cast<ScoreFinalStats*>(tree()->instantiate(QLatin1String(ScoreFinalStats::SCENE_PATH)));
        if (!card) break;
        const QString key = r.shooter.contains(QStringLiteral("shots")) ? QStringLiteral("shots") : QStringLiteral("scores");
        const ScoreModel::CardStats stats = ScoreModel::count_card(r.shooter.value(key).toList(), criticals);
        card->set_name(QStringLiteral("Card%1").arg(++n));
        card->set_rank(r.rank);
        card->set_shooter_name(r.shooter.value(QStringLiteral("name")).toString());
        card->set_score(r.shown_total);
        card->set_show_criticals(criticals);
        card->set_hits(stats.hits);
        card->set_misses(stats.misses);
        card->set_criticals(stats.criticals);
        card->set_avg_shot_time(stats.avg_shot_time);
        tree_add_child(list, card);
    }
}

void ScoreFinalPage::_setup_scroll_bar() {
    if (Scroll_Container* area = _card_area()) area->set_hide_bars(true);
    if (QQuickItem* bar = required_node(QStringLiteral("Stats/RightScrollBar")))
        connect(bar, SIGNAL(positionChanged()), this, SLOT(_on_right_bar_moved()));
    set_process(true);
}

// The bar copies the card area every frame unless the user holds it.
void ScoreFinalPage::_process(double) {
    Scroll_Container* area = _card_area();
    QQuickItem* bar = required_node(QStringLiteral("Stats/RightScrollBar"));
    if (!area || !bar) return;
    const double page = area->height();
    const double max = area->content() ? area->content()->height() : 0.0;
    bar->setVisible(max > page && max > 0);
    if (bar->property("pressed").toBool() || max <= 0) return;
    _copying_bar = true;
    bar->setProperty("size", std::min(1.0, page / max));
    bar->setProperty("position", area->scroll_vertical() / max);
    _copying_bar = false;
}

void ScoreFinalPage::_on_right_bar_moved() {
    Scroll_Container* area = _card_area();
    QQuickItem* bar = required_node(QStringLiteral("Stats/RightScrollBar"));
    if (_copying_bar || !area || !bar || !area->content()) return;
    area->set_scroll_vertical(bar->property("position").toDouble() * area->content()->height());
}
