#include "app/ui/pages/ScorePostRoundPage.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/controllers/match/Ranking.h"
#include "app/globals/Globals.h"
#include "app/globals/Settings.h"
#include "app/ui/components/ListItems.h"
#include "app/ui/components/ScorePostRoundRow.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/Timer.h"
#include <algorithm>

VELMO_LAYOUT_PATHS(ScenePaths::SCORE_POST_ROUND, {"Scoreboard", "Scoreboard/List", "Name"});

ScorePostRoundPage::ScorePostRoundPage(QQuickItem* parent) : ScorePage(parent) { make_countdown(); }

void ScorePostRoundPage::board() {
    if (is_inside_tree()) _build_rows();
}

void ScorePostRoundPage::set_shooters(const QVariantList& v) {
    if (_shooters == v) return;
    _shooters = v;
    board();
    emit shooters_changed();
}

void ScorePostRoundPage::set_current_shooter(int v) {
    if (_current_shooter == v) return;
    _current_shooter = v;
    if (is_inside_tree()) _announce();
    emit current_shooter_changed();
}

void ScorePostRoundPage::set_use_display_score(bool v) {
    if (_use_display_score == v) return;
    _use_display_score = v;
    board();
    emit use_display_score_changed();
}

void ScorePostRoundPage::set_lower_score_is_better(bool v) {
    if (_lower_score_is_better == v) return;
    _lower_score_is_better = v;
    board();
    emit lower_score_is_better_changed();
}

void ScorePostRoundPage::set_show_totals(bool v) {
    if (_show_totals == v) return;
    _show_totals = v;
    board();
    emit show_totals_changed();
}

void ScorePostRoundPage::set_counting(bool v) {
    if (_counting == v) return;
    _counting = v;
    emit counting_changed();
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
    set_counting(automatic);
    countdown()->stop();
    if (automatic) {
        start_countdown(setting_seconds("postRoundScoreTime", DEFAULT_WAIT));
    } else {
        set_remaining_seconds(0);
    }
}

void ScorePostRoundPage::_build_rows() {
    QQuickItem* list = required_node(QStringLiteral("Scoreboard/List"));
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
    reveal(required_node(QStringLiteral("Scoreboard")), rows);
}

void ScorePostRoundPage::_announce() {
    const int n = int(_shooters.size());
    const QString name = n > 0 ? _shooters[std::clamp(_current_shooter, 0, n - 1)].toMap().value(QStringLiteral("name")).toString() : QString();
    announce(QStringLiteral("Name"), name);
}
