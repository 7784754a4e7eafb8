#include "app/ui/pages/ScorePostRoundPage.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "app/controllers/match/ListItems.h"
#include "app/controllers/match/Ranking.h"
#include "app/globals/Settings.h"
#include "app/ui/components/ScorePostRoundRow.h"
#include "engine/SceneTree.h"
#include "engine/Timer.h"
#include <algorithm>

ScorePostRoundPage::ScorePostRoundPage(QQuickItem* parent) : ScorePage(parent) { make_countdown(); }

QQuickItem* ScorePostRoundPage::time_label() const { return get_node_or_null(QStringLiteral("Time")); }

void ScorePostRoundPage::board() {
    if (is_inside_tree()) _build_rows();
    emit board_changed();
}

void ScorePostRoundPage::set_current_shooter(int v) {
    _current_shooter = v;
    if (is_inside_tree()) _announce();
    emit current_shooter_changed();
}

bool ScorePostRoundPage::auto_continue() const {
    Main* m = main_of(this);
    if (!m || !m->Settings) return true;
    return m->Settings->get_value(QStringLiteral("autoContinuePostRoundScore"), true).toBool();
}

void ScorePostRoundPage::_ready() {
    _setup_countdown();
    _build_rows();
    _announce();
}

void ScorePostRoundPage::_setup_countdown() {
    const bool automatic = auto_continue();
    if (QQuickItem* time = time_label()) time->setVisible(automatic);
    if (!automatic) {
        // Without the seconds the texts start where the title starts.
        if (QQuickItem* title = get_node_or_null(QStringLiteral("RoundComplete")))
            for (const char* path : {"NextShooter", "Name"})
                if (QQuickItem* item = get_node_or_null(QLatin1String(path))) item->setX(title->x());
    }
    countdown()->stop();
    if (automatic) {
        start_countdown(setting_seconds("postRoundScoreTime", DEFAULT_WAIT));
    } else {
        set_remaining_seconds(0);
    }
}

void ScorePostRoundPage::_build_rows() {
    QQuickItem* divider = get_node_or_null(QStringLiteral("Scoreboard/Divider"));
    if (!divider) divider = get_node_or_null(QStringLiteral("Divider"));
    if (divider) divider->setVisible(_show_totals);
    QQuickItem* list = get_node_or_null(QStringLiteral("Scoreboard/List"));
    if (!list) return;
    free_list_items(list);
    QList<QQuickItem*> rows;
    for (const RankedShooter& r : Ranking::rank(_shooters, _use_display_score, _lower_score_is_better)) {
        auto* row = qobject_cast<ScorePostRoundRow*>(tree()->instantiate(QLatin1String(ScorePostRoundRow::SCENE_PATH)));
        if (!row) break;
        row->set_name(QStringLiteral("Row%1").arg(rows.size() + 1));
        row->set_rank(r.rank);
        row->set_shooter(r.shooter.value(QStringLiteral("name")).toString());
        row->set_total(r.shown_total);
        row->set_show_total(_show_totals);
        tree_add_child(list, row);
        rows.append(row);
    }
    reveal(get_node_or_null(QStringLiteral("Scoreboard")), rows);
}

void ScorePostRoundPage::_announce() {
    const int n = int(_shooters.size());
    const QString name = n > 0 ? _shooters[std::clamp(_current_shooter, 0, n - 1)].toMap().value(QStringLiteral("name")).toString() : QString();
    announce(QStringLiteral("Name"), name);
}
