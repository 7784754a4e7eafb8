#include "app/ui/components/ScorePostRoundRow.h"
#include "app/controllers/match/RichLabel.h"
#include "app/controllers/match/RichName.h"
#include "app/ui/components/ScoreFinalRowLabel.h"
#include <QColor>
#include <algorithm>

ScorePostRoundRow::ScorePostRoundRow(QQuickItem* parent) : Node(parent) {}

void ScorePostRoundRow::set_rank(int v) {
    _rank = v;
    if (is_inside_tree()) _apply_rank();
    emit changed();
}

void ScorePostRoundRow::set_shooter(const QString& v) {
    _shooter = v;
    if (is_inside_tree()) _apply_shooter();
    emit changed();
}

void ScorePostRoundRow::set_total(int v) {
    _total = v;
    if (is_inside_tree()) _apply_total();
    emit changed();
}

void ScorePostRoundRow::set_show_total(bool v) {
    _show_total = v;
    if (is_inside_tree()) _apply_show_total();
    emit changed();
}

void ScorePostRoundRow::_ready() {
    if (QQuickItem* name = get_node_or_null(QStringLiteral("Gradient/Shooter"))) _shooter_right = name->x() + name->width();
    _apply_rank();
    _apply_shooter();
    _apply_total();
    _apply_show_total();
}

void ScorePostRoundRow::_apply_rank() {
    if (auto* cell = get<ScoreFinalRowLabel>(QStringLiteral("Gradient/Rank"))) {
        cell->set_rank(_rank);
        cell->set_row_text(QString::number(_rank));
    }
}

void ScorePostRoundRow::_apply_shooter() {
    QQuickItem* box = get_node_or_null(QStringLiteral("Gradient/Shooter"));
    QQuickItem* rich = RichLabel::ensure(tree(), box, {QColor("#0D0D0D"), 0, 0, 0});
    if (rich) {
        RichLabel::set_markup(rich, RichName::markup(_shooter));
        return;
    }
    if (QQuickItem* plain = get_node_or_null(QStringLiteral("Gradient/Shooter/Label"))) plain->setProperty("text", _shooter);
}

void ScorePostRoundRow::_apply_total() {
    if (QQuickItem* label = get_node_or_null(QStringLiteral("Gradient/Total/Label"))) label->setProperty("text", QString::number(_total));
}

void ScorePostRoundRow::_apply_show_total() {
    QQuickItem* total = get_node_or_null(QStringLiteral("Gradient/Total"));
    QQuickItem* name = get_node_or_null(QStringLiteral("Gradient/Shooter"));
    if (total) total->setVisible(_show_total);
    if (!name) return;
    double right = name->x() + name->width();
    if (_show_total) {
        if (_shooter_right != 0.0) right = _shooter_right;
    } else if (QQuickItem* gradient = get_node_or_null(QStringLiteral("Gradient"))) {
        right = gradient->width() - 12.0;
    } else if (total) {
        right = total->x() - 12.0;
    }
    name->setWidth(std::max(right, name->x() + 8.0) - name->x());
}
