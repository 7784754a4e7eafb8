/*
 * Turns a shooter's flat list of shots into round sums and shows them in a strip of cells. Changes
 * to the shots or to how they are grouped go through rebuild, which makes the strip anew;
 * selection and highlight go through restyle, which keeps the existing cells. Before the row
 * enters the tree the setters store their values and _ready does the first build. Each build may
 * also start the count-up in the cell of the current round.
 */
#include "app/ui/components/ScoreMidRoundRow.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/ui/components/RoundStrip.h"
#include "app/ui/components/ScoreMidRoundRowLabel.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include <algorithm>

VELMO_LAYOUT_PATHS(ScoreMidRoundRow::SCENE_PATH, {"Gradient/Scroll", "Gradient/Scroll/Strip"});

ScoreMidRoundRow::ScoreMidRoundRow(QQuickItem* parent) : Node(parent) { add_to_group(QStringLiteral("RoundRows")); }

void ScoreMidRoundRow::rebuild() {
    if (is_inside_tree()) _build();
}

// The round cells follow the row; the fixed cells and the marker bind to `lit`.
void ScoreMidRoundRow::restyle() {
    // Outside the tree there are no cells to update, as _build passes both flags to the cells it
    // makes. Restyling does not start a count-up: a row selected later shows its sums at once.
    if (is_inside_tree())
        if (QQuickItem* strip = RoundStrip::strip_of(this))
            for (QQuickItem* c : strip->childItems())
                if (auto* cell = qobject_cast<ScoreMidRoundRowLabel*>(c)) {
                    cell->set_selected(_selected);
                    cell->set_highlight_enabled(_highlight_enabled);
                }
    emit lit_changed();
}

void ScoreMidRoundRow::set_shooter(const QVariantMap& v) {
    // The maps are compared by value, so setting equal data again neither rebuilds the cells nor
    // replays the count-up.
    if (_shooter == v) return;
    _shooter = v;
    rebuild();
    emit shooter_changed();
}

void ScoreMidRoundRow::set_order(int v) {
    if (_order == v) return;
    // No cell uses the order, so a signal is enough and the strip stays as it is.
    _order = v;
    emit order_changed();
}

void ScoreMidRoundRow::set_round_count(int v) {
    if (_round_count == v) return;
    _round_count = v;
    rebuild();
    emit round_count_changed();
}

void ScoreMidRoundRow::set_current_round(int v) {
    if (_current_round == v) return;
    _current_round = v;
    if (is_inside_tree()) RoundStrip::show_round(this, _current_round);
    emit current_round_changed();
}

void ScoreMidRoundRow::set_arrows_per_round(int v) {
    if (_arrows_per_round == v) return;
    _arrows_per_round = v;
    rebuild();
    emit arrows_per_round_changed();
}

void ScoreMidRoundRow::set_shots_per_scene(int v) {
    if (_shots_per_scene == v) return;
    _shots_per_scene = v;
    rebuild();
    emit shots_per_scene_changed();
}

void ScoreMidRoundRow::set_selected(bool v) {
    if (_selected == v) return;
    _selected = v;
    restyle();
    emit selected_changed();
}

void ScoreMidRoundRow::set_highlight_enabled(bool v) {
    if (_highlight_enabled == v) return;
    _highlight_enabled = v;
    restyle();
    emit highlight_enabled_changed();
}

int ScoreMidRoundRow::shots_to_total(const QVariantList& shots) { return ScoreValue::sum(shots); }

// The shots of each round: every `arrows` shots close one; a shorter last round keeps the rest.
static QList<QVariantList> rounds_of(const QVariantList& shots, int arrows) {
    // With a step of 0 the loop below would never end, so anything under 1 counts as one shot per
    // round.
    const int per = std::max(arrows, 1);
    QList<QVariantList> rounds;
    // mid() stops at the end of the list: 7 shots at 3 per round give groups of 3, 3 and 1. No
    // shots give no groups.
    for (qsizetype i = 0; i < shots.size(); i += per) rounds.append(shots.mid(i, per));
    return rounds;
}

QList<int> ScoreMidRoundRow::shots_to_round_totals(const QVariantList& shots, int arrows) {
    QList<int> out;
    for (const QVariantList& r : rounds_of(shots, arrows)) out.append(ScoreValue::sum(r));
    return out;
}

QList<int> ScoreMidRoundRow::shots_to_round_previous_totals(const QVariantList& shots, int arrows, int shots_per_scene) {
    QList<int> out;
    for (const QVariantList& r : rounds_of(shots, arrows)) {
        // At least one shot and at most the whole round is taken off. For shots worth 10, 9 and 8
        // with one shot per scene the result is 27 - 8 = 19; with five per scene, k is cut to 3
        // and the result is 0. The cap also keeps the start index of mid() from going negative.
        const qsizetype k = std::min<qsizetype>(std::max(shots_per_scene, 1), r.size());
        out.append(ScoreValue::sum(r) - ScoreValue::sum(r.mid(r.size() - k)));
    }
    return out;
}

void ScoreMidRoundRow::set_scroll_x(double x) { RoundStrip::set_scroll_x(this, x); }

void ScoreMidRoundRow::_ready() { _build(); }

void ScoreMidRoundRow::_build() {
    RoundStrip::reset(this, SPACER_HEIGHT);
    const QVariantList shots = _shooter.value(QStringLiteral("scores")).toList();
    const QList<int> sums = shots_to_round_totals(shots, _arrows_per_round);
    // Both lists come from the same grouping, so they have equal length and the bounds check on
    // sums below covers before as well.
    const QList<int> before = shots_to_round_previous_totals(shots, _arrows_per_round, _shots_per_scene);
    for (int i = 0; i < _round_count; ++i) {
        auto* cell = qobject_cast<ScoreMidRoundRowLabel*>(tree()->instantiate(QLatin1String(CELL_SCENE)));
        if (!cell) return;
        cell->set_name(QStringLiteral("Round%1").arg(i + 1));
        cell->set_round_num(i + 1);
        // The cell's current round, selection and place in the tree must be settled before
        // start_count_up, which does nothing for a cell that is not current or not in the tree.
        cell->set_current_round(_current_round);
        cell->set_selected(_selected);
        cell->set_highlight_enabled(_highlight_enabled);
        RoundStrip::append(this, cell);
        // Rounds without shots still get a cell, which stays blank, so the row keeps as many
        // columns as the header.
        if (i >= sums.size()) continue;
        cell->set_row_value(sums[i]);
        cell->set_previous_row_value(before[i]);
        // Sets the plain sum first; in the current cell of the selected row the count-up then
        // replaces it.
        cell->set_row_text(QString::number(sums[i]));
        cell->start_count_up();
    }
    RoundStrip::show_round(this, _current_round);
}
