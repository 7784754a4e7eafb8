#include "app/ui/pages/ScoreMidRoundPage.h"
#include "app/ScenePaths.h"
#include "app/controllers/match/Ranking.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/ui/components/ListItems.h"
#include "app/ui/components/RoundStrip.h"
#include "app/ui/components/ScoreMidRoundRow.h"
#include "app/ui/components/Scroll_Container.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include <algorithm>

VELMO_LAYOUT_PATHS(ScenePaths::SCORE_MID_ROUND, {"Scoreboard", "Scoreboard/List", "Footer/NameGetReady"});

ScoreMidRoundPage::ScoreMidRoundPage(QQuickItem* parent) : ScorePage(parent) {
    make_countdown();
    offer_redo(false);
}

void ScoreMidRoundPage::board() {
    if (is_inside_tree()) _build_board();
    else footer();
}

void ScoreMidRoundPage::footer() {
    const bool shown = !closes_round();
    if (_footer_shown == shown) return;
    _footer_shown = shown;
    emit footer_shown_changed();
}

void ScoreMidRoundPage::set_shooters(const QVariantList& v) {
    if (_shooters == v) return;
    _shooters = v;
    board();
    emit shooters_changed();
}

void ScoreMidRoundPage::set_current_shooter(int v) {
    if (_current_shooter == v) return;
    _current_shooter = v;
    board();
    emit current_shooter_changed();
}

void ScoreMidRoundPage::set_round_count(int v) {
    if (_round_count == v) return;
    _round_count = v;
    board();
    emit round_count_changed();
}

void ScoreMidRoundPage::set_current_round(int v) {
    if (_current_round == v) return;
    _current_round = v;
    board();
    emit current_round_changed();
}

void ScoreMidRoundPage::set_arrows_per_round(int v) {
    if (_arrows_per_round == v) return;
    _arrows_per_round = v;
    board();
    emit arrows_per_round_changed();
}

void ScoreMidRoundPage::set_shots_per_scene(int v) {
    if (_shots_per_scene == v) return;
    _shots_per_scene = v;
    board();
    emit shots_per_scene_changed();
}

void ScoreMidRoundPage::set_lower_score_is_better(bool v) {
    if (_lower_score_is_better == v) return;
    _lower_score_is_better = v;
    board();
    emit lower_score_is_better_changed();
}

void ScoreMidRoundPage::set_use_display_score(bool v) {
    if (_use_display_score == v) return;
    _use_display_score = v;
    board();
    emit use_display_score_changed();
}

void ScoreMidRoundPage::set_current_arrow(int v) {
    if (_current_arrow == v) return;
    _current_arrow = v;
    footer();
    emit current_arrow_changed();
}

void ScoreMidRoundPage::set_total_shots(int v) {
    if (_total_shots == v) return;
    _total_shots = v;
    footer();
    emit total_shots_changed();
}

void ScoreMidRoundPage::_ready() {
    start_countdown(setting_seconds("midRoundScoreTime", DEFAULT_WAIT));
    _build_board();
}

void ScoreMidRoundPage::_build_board() {
    QList<QQuickItem*> rows;
    if (QQuickItem* list = required_node(QStringLiteral("Scoreboard/List"))) {
        free_list_items(list);
        QList<QVariantMap> records;
        for (const QVariant& v : std::as_const(_shooters))
            if (ScoreValue::is_record(v)) records.append(v.toMap());
        if (_lower_score_is_better) {
            const bool display = _use_display_score;
            std::stable_sort(records.begin(), records.end(), [display](const QVariantMap& a, const QVariantMap& b) {
                return Ranking::sort_total(a, display) < Ranking::sort_total(b, display);
            });
        }
        const bool in_range = _current_shooter >= 0 && _current_shooter < _shooters.size();
        const QString selected_id = in_range ? _shooters[_current_shooter].toMap().value(QStringLiteral("id")).toString() : QString();
        int order = 0;
        for (const QVariantMap& rec : std::as_const(records)) {
            auto* row = qobject_cast<ScoreMidRoundRow*>(tree()->instantiate(QLatin1String(ScoreMidRoundRow::SCENE_PATH)));
            if (!row) break;
            const bool selected = !selected_id.isEmpty() && rec.value(QStringLiteral("id")).toString() == selected_id;
            row->set_name(QStringLiteral("Row%1").arg(++order));
            row->set_shooter(rec);
            row->set_round_count(_round_count);
            row->set_current_round(_current_round);
            row->set_selected(selected);
            row->set_highlight_enabled(selected && _shooters.size() > 1);
            row->set_order(order);
            row->set_arrows_per_round(_arrows_per_round);
            row->set_shots_per_scene(_shots_per_scene);
            tree_add_child(list, row);
            rows.append(row);
        }
    }
    announce(QStringLiteral("Footer/NameGetReady"), next_shooter_name());
    footer();
    _hook_scroll_mirroring();
    reveal(required_node(QStringLiteral("Scoreboard")), rows);
}

QString ScoreMidRoundPage::next_shooter_name() const {
    const int n = int(_shooters.size());
    if (n == 0) return {};
    const int next = (std::clamp(_current_shooter, 0, n - 1) + 1) % n;
    return _shooters[next].toMap().value(QStringLiteral("name")).toString();
}

bool ScoreMidRoundPage::closes_round() const {
    const int n = int(_shooters.size());
    if (_arrows_per_round <= 0 || n == 0 || _current_shooter < n - 1) return false;
    int last;
    if (_round_count <= 1) {
        last = std::max((_total_shots > 0 ? _total_shots : _arrows_per_round) - 1, 0);
    } else if (_current_round < _round_count - 1) {
        last = _arrows_per_round - 1;
    } else {
        const int total = _total_shots > 0 ? _total_shots : _round_count * _arrows_per_round;
        const int in_final = total - (_round_count - 1) * _arrows_per_round;
        last = in_final > 0 ? in_final - 1 : _arrows_per_round - 1;
    }
    return _current_arrow >= last;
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
