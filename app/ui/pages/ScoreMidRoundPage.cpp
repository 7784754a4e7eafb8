#include "app/ui/pages/ScoreMidRoundPage.h"
#include "app/ScenePaths.h"
#include "app/ui/components/ListItems.h"
#include "app/ui/components/RoundStrip.h"
#include "app/ui/components/ScoreMidRoundRow.h"
#include "app/ui/components/Scroll_Container.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"

VELMO_LAYOUT_PATHS(ScenePaths::SCORE_MID_ROUND, {"Scoreboard", "Scoreboard/List", "Footer/NameGetReady"});

ScoreMidRoundPage::ScoreMidRoundPage(QQuickItem* parent) : ScorePage(ScoreModel::Redo::KeepsPage, parent) {
    make_countdown();
}

void ScoreMidRoundPage::_ready() {
    ScorePage::_ready();
    start_countdown(setting_seconds("midRoundScoreTime", DEFAULT_WAIT));
    rebuild();
}

void ScoreMidRoundPage::rebuild() {
    const ScoreModel& m = *model();
    QList<QQuickItem*> rows;
    if (QQuickItem* list = required_node(QStringLiteral("Scoreboard/List"))) {
        free_list_items(list);
        const QString selected_id = m.selected_id();
        int order = 0;
        for (const QVariantMap& rec : m.board_records()) {
            auto* row = qobject_cast<ScoreMidRoundRow*>(tree()->instantiate(QLatin1String(ScoreMidRoundRow::SCENE_PATH)));
            if (!row) break;
            const bool selected = !selected_id.isEmpty() && rec.value(QStringLiteral("id")).toString() == selected_id;
            row->set_name(QStringLiteral("Row%1").arg(++order));
            row->set_shooter(rec);
            row->set_round_count(m.round_count());
            row->set_current_round(m.current_round());
            row->set_selected(selected);
            row->set_highlight_enabled(selected && m.shooters().size() > 1);
            row->set_order(order);
            row->set_arrows_per_round(m.arrows_per_round());
            row->set_shots_per_scene(m.shots_per_scene());
            tree_add_child(list, row);
            rows.append(row);
        }
    }
    announce(QStringLiteral("Footer/NameGetReady"), m.next_shooter_name());
    _hook_scroll_mirroring();
    reveal(required_node(QStringLiteral("Scoreboard")), rows);
}

void ScoreMidRoundPage::_hook_scroll_mirroring() {
    for (Node* node : tree()->get_nodes_in_group(QStringLiteral("RoundRows")))
        if (is_ancestor_of(node))
            if (Scroll_Container* scroll = RoundStrip::scroll_of(node))
                connect(scroll, &Scroll_Container::scrolled, this, &ScoreMidRoundPage::_on_round_scroll_changed, Qt::UniqueConnection);
}

void ScoreMidRoundPage::_on_round_scroll_changed() {
    auto* from = qobject_cast<Scroll_Container*>(sender());
    if (_mirroring || !from) return;
    _mirroring = true;
    const double x = from->scroll_horizontal();
    for (Node* node : tree()->get_nodes_in_group(QStringLiteral("RoundRows")))
        if (is_ancestor_of(node) && RoundStrip::scroll_of(node) != from)
            QMetaObject::invokeMethod(node, "set_scroll_x", Q_ARG(double, x));
    _mirroring = false;
}
