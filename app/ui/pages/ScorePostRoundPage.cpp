#include "app/ui/pages/ScorePostRoundPage.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Globals.h"
#include "app/globals/Settings.h"
#include "app/ui/components/ListItems.h"
#include "app/ui/components/ScorePostRoundRow.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/Timer.h"

VELMO_LAYOUT_PATHS(ScenePaths::SCORE_POST_ROUND, {"Scoreboard", "Scoreboard/List", "Name"});

ScorePostRoundPage::ScorePostRoundPage(QQuickItem* parent) : ScorePage(ScoreModel::Redo::None, parent) { make_countdown(); }

bool ScorePostRoundPage::auto_continue() const {
    Main* m = main_of(this);
    if (!m || !m->Settings) return true;
    return m->Settings->get_value(QStringLiteral("autoContinuePostRoundScore"), true).toBool();
}

void ScorePostRoundPage::_ready() {
    ScorePage::_ready();
    _setup_countdown();
    rebuild();
}

void ScorePostRoundPage::_setup_countdown() {
    const bool automatic = auto_continue();
    model()->set_counting(automatic);
    countdown()->stop();
    if (automatic) {
        start_countdown(setting_seconds("postRoundScoreTime", DEFAULT_WAIT));
    } else {
        model()->set_remaining_seconds(0);
    }
}

void ScorePostRoundPage::rebuild() {
    const ScoreModel& m = *model();
    announce(QStringLiteral("Name"), m.current_shooter_name());
    QQuickItem* list = required_node(QStringLiteral("Scoreboard/List"));
    if (!list) return;
    free_list_items(list);
    QList<QQuickItem*> rows;
    for (const RankedShooter& r : m.ranked()) {
        auto* row = qobject_cast<ScorePostRoundRow*>(tree()->instantiate(QLatin1String(ScorePostRoundRow::SCENE_PATH)));
        if (!row) break;
        row->set_name(QStringLiteral("Row%1").arg(rows.size() + 1));
        row->set_rank(r.rank);
        row->set_shooter(r.shooter.value(QStringLiteral("name")).toString());
        row->set_total(r.shown_total);
        row->set_show_total(m.show_totals());
        tree_add_child(list, row);
        rows.append(row);
    }
    reveal(required_node(QStringLiteral("Scoreboard")), rows);
}
