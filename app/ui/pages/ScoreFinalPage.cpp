#include "app/ui/pages/ScoreFinalPage.h"
#include "app/controllers/match/ListItems.h"
#include "app/controllers/match/Ranking.h"
#include "app/controllers/match/ShotFacts.h"
#include "app/ui/components/ScoreFinalStats.h"
#include "app/ui/components/ScorePostRoundRow.h"
#include "app/ui/components/Scroll_Container.h"
#include "engine/SceneTree.h"
#include "engine/Tween.h"

ScoreFinalPage::ScoreFinalPage(QQuickItem* parent) : ScorePage(parent) {
    rpc_config(QStringLiteral("_rpc_redo"), RpcMode::AnyPeer, true);
}

void ScoreFinalPage::set_module_name(const QString& v) {
    _module_name = v;
    if (is_inside_tree()) _show_module_name();
    emit changed();
}

void ScoreFinalPage::leaderboard() {
    if (is_inside_tree()) _build_leaderboard();
    emit changed();
}

void ScoreFinalPage::cards() {
    if (is_inside_tree()) _build_cards();
    emit changed();
}

ScoreFinalPage::CardStats ScoreFinalPage::count_card(const QVariantList& shots, bool show_criticals) {
    CardStats c;
    ShotTimeMean mean;
    for (const QVariant& entry : shots) {
        const ShotFacts s = ShotFacts::read(entry);
        if (s.score > 0) ++c.hits;
        else ++c.misses;
        if (show_criticals && s.is_critical()) ++c.criticals;
        mean.add(s.shot_time);
    }
    c.avg_shot_time = mean.value();
    return c;
}

void ScoreFinalPage::_ready() {
    _build_leaderboard();
    _show_module_name();
    _setup_scroll_bar();
    if (QQuickItem* board = get_node_or_null(QStringLiteral("Leaderboard"))) {
        Tween* tw = tree()->create_tween(this);
        tw->tween_interval(LEADERBOARD_DELAY);
        tw->tween_property(board, "height", LEADERBOARD_HEIGHT, 0.5).set_ease(QEasingCurve::InOutSine);
    }
}

void ScoreFinalPage::_show_module_name() {
    if (QQuickItem* label = get_node_or_null(QStringLiteral("ModuleName"))) label->setProperty("text", _module_name);
}

void ScoreFinalPage::_build_leaderboard() {
    if (QQuickItem* list = get_node_or_null(QStringLiteral("Leaderboard/List"))) {
        free_list_items(list);
        int n = 0;
        for (const RankedShooter& r : Ranking::rank(_shooters, _use_display_score, _lower_score_is_better)) {
            auto* row = qobject_cast<ScorePostRoundRow*>(tree()->instantiate(QLatin1String(ROW_SCENE)));
            if (!row) break;
            row->set_name(QStringLiteral("Row%1").arg(++n));
            row->set_rank(r.rank);
            row->set_shooter(r.shooter.value(QStringLiteral("name")).toString());
            row->set_total(r.shown_total);
            row->set_show_total(_show_totals);
            tree_add_child(list, row);
        }
    }
    _build_cards();
}

QQuickItem* ScoreFinalPage::_card_area() const { return get_node_or_null(QStringLiteral("Stats/Scroll")); }

void ScoreFinalPage::_build_cards() {
    QQuickItem* list = get_node_or_null(QStringLiteral("Stats/Scroll/List"));
    if (!list) return;
    free_list_items(list);
    const QVariantList& source = _stats_shooters.isEmpty() ? _shooters : _stats_shooters;
    int n = 0;
    for (const RankedShooter& r : Ranking::rank(source, _use_display_score, _lower_score_is_better)) {
        auto* card = qobject_cast<ScoreFinalStats*>(tree()->instantiate(QLatin1String(ScoreFinalStats::SCENE_PATH)));
        if (!card) break;
        const QString key = r.shooter.contains(QStringLiteral("shots")) ? QStringLiteral("shots") : QStringLiteral("scores");
        const CardStats stats = count_card(r.shooter.value(key).toList(), _show_criticals);
        card->set_name(QStringLiteral("Card%1").arg(++n));
        card->set_rank(r.rank);
        card->set_shooter_name(r.shooter.value(QStringLiteral("name")).toString());
        card->set_score(r.shown_total);
        card->set_show_criticals(_show_criticals);
        card->set_hits(stats.hits);
        card->set_misses(stats.misses);
        card->set_criticals(stats.criticals);
        card->set_avg_shot_time(stats.avg_shot_time);
        tree_add_child(list, card);
    }
}

void ScoreFinalPage::_setup_scroll_bar() {
    if (auto* area = qobject_cast<Scroll_Container*>(_card_area())) area->set_hide_bars(true);
    if (QQuickItem* bar = get_node_or_null(QStringLiteral("Stats/RightScrollBar")))
        connect(bar, SIGNAL(positionChanged()), this, SLOT(_on_right_bar_moved()));
    set_process(true);
}

// The bar copies the card area every frame unless the user holds it.
void ScoreFinalPage::_process(double) {
    auto* area = qobject_cast<Scroll_Container*>(_card_area());
    QQuickItem* bar = get_node_or_null(QStringLiteral("Stats/RightScrollBar"));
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
    auto* area = qobject_cast<Scroll_Container*>(_card_area());
    QQuickItem* bar = get_node_or_null(QStringLiteral("Stats/RightScrollBar"));
    if (_copying_bar || !area || !bar || !area->content()) return;
    area->set_scroll_vertical(bar->property("position").toDouble() * area->content()->height());
}

void ScoreFinalPage::_on_redo_button_up() { rpc(QStringLiteral("_rpc_redo")); }

void ScoreFinalPage::_rpc_redo() {
    if (!finish()) return;
    emit redo_requested();
    queue_free();
}
