#include "app/ui/components/ScoreMidRoundRow.h"
#include "app/controllers/match/RoundStrip.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/ui/components/ScoreMidRoundRowLabel.h"
#include "engine/SceneTree.h"
#include <QColor>
#include <algorithm>

ScoreMidRoundRow::ScoreMidRoundRow(QQuickItem* parent) : Node(parent) { add_to_group(QStringLiteral("RoundRows")); }

void ScoreMidRoundRow::rebuild() {
    if (is_inside_tree()) _build();
    emit changed();
}

void ScoreMidRoundRow::restyle() {
    if (is_inside_tree()) {
        if (QQuickItem* strip = RoundStrip::strip_of(this))
            for (QQuickItem* c : strip->childItems())
                if (auto* cell = qobject_cast<ScoreMidRoundRowLabel*>(c)) {
                    cell->set_selected(_selected);
                    cell->set_highlight_enabled(_highlight_enabled);
                }
        _style();
    }
    emit changed();
}

void ScoreMidRoundRow::set_current_round(int v) {
    _current_round = v;
    if (is_inside_tree()) RoundStrip::show_round(this, _current_round);
    emit changed();
}

int ScoreMidRoundRow::shots_to_total(const QVariantList& shots) { return ScoreValue::sum(shots); }

// The shots of each round: every `arrows` shots close one; a shorter last round keeps the rest.
static QList<QVariantList> rounds_of(const QVariantList& shots, int arrows) {
    const int per = std::max(arrows, 1);
    QList<QVariantList> rounds;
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
        const qsizetype k = std::min<qsizetype>(std::max(shots_per_scene, 1), r.size());
        out.append(ScoreValue::sum(r) - ScoreValue::sum(r.mid(r.size() - k)));
    }
    return out;
}

void ScoreMidRoundRow::set_scroll_x(double x) { RoundStrip::set_scroll_x(this, x); }

void ScoreMidRoundRow::_ready() { _build(); }

static void set_cell_text(const Node* row, const char* path, const QString& text) {
    if (auto* cell = row->get<ScoreMidRoundRowLabel>(QLatin1String(path))) cell->set_row_text(text);
}

void ScoreMidRoundRow::_build() {
    RoundStrip::reset(this, SPACER_HEIGHT);
    const QVariantList shots = _shooter.value(QStringLiteral("scores")).toList();
    set_cell_text(this, "Gradient/Order", QString::number(_order));
    set_cell_text(this, "Gradient/Name", _shooter.value(QStringLiteral("name")).toString());
    set_cell_text(this, "Gradient/Total", QString::number(shots_to_total(shots)));
    const QList<int> sums = shots_to_round_totals(shots, _arrows_per_round);
    const QList<int> before = shots_to_round_previous_totals(shots, _arrows_per_round, _shots_per_scene);
    for (int i = 0; i < _round_count; ++i) {
        auto* cell = qobject_cast<ScoreMidRoundRowLabel*>(tree()->instantiate(QLatin1String(CELL_SCENE)));
        if (!cell) return;
        cell->set_name(QStringLiteral("Round%1").arg(i + 1));
        cell->set_round_num(i + 1);
        cell->set_current_round(_current_round);
        cell->set_selected(_selected);
        cell->set_highlight_enabled(_highlight_enabled);
        RoundStrip::append(this, cell);
        if (i >= sums.size()) continue;
        cell->set_row_value(sums[i]);
        cell->set_previous_row_value(before[i]);
        cell->set_row_text(QString::number(sums[i]));
        cell->start_count_up();
    }
    RoundStrip::show_round(this, _current_round);
    _style();
}

void ScoreMidRoundRow::_style() {
    const bool lit = _selected && _highlight_enabled;
    if (QQuickItem* label = get_node_or_null(QStringLiteral("Gradient/Order/Label")))
        label->setProperty("color", QColor(lit ? "#F9F6ED" : "#342C2C"));
    if (QQuickItem* color = get_node_or_null(QStringLiteral("Gradient/Order/Color")))
        color->setProperty("color", lit ? QColor("#EF6020") : QColor::fromRgbF(0.20285092f, 0.17184411f, 0.17184411f, 0.1f));
    if (QQuickItem* marker = get_node_or_null(QStringLiteral("Gradient/Marker"))) marker->setVisible(lit);
}
