#include "app/ui/components/ScoreFinalRowLabel.h"

ScoreFinalRowLabel::ScoreFinalRowLabel(QQuickItem* parent) : Node(parent) {}

void ScoreFinalRowLabel::set_rank(int v) {
    _rank = v;
    if (is_inside_tree()) _apply();
    emit changed();
}

void ScoreFinalRowLabel::set_use_rank_color(bool v) {
    _use_rank_color = v;
    if (is_inside_tree()) _apply();
    emit changed();
}

void ScoreFinalRowLabel::set_row_text(const QString& v) {
    _row_text = v;
    if (is_inside_tree()) _apply();
    emit changed();
}

QColor ScoreFinalRowLabel::rank_color(int rank) {
    switch (rank) {
    case 1: return QColor("#FF6E23");
    case 2: return QColor("#EF6020");
    case 3: return QColor("#CC5019");
    default: {
        QColor c("#342C2C");
        c.setAlphaF(0.1f);
        return c;
    }
    }
}

QColor ScoreFinalRowLabel::rank_text_color(int rank) { return QColor(rank >= 1 && rank <= 3 ? "#F9F6ED" : "#342C2C"); }

void ScoreFinalRowLabel::_ready() { _apply(); }

void ScoreFinalRowLabel::_apply() {
    QQuickItem* label = get_node_or_null(QStringLiteral("Label"));
    if (label) label->setProperty("text", _row_text);
    if (!_use_rank_color) return;
    if (QQuickItem* color = get_node_or_null(QStringLiteral("Color"))) color->setProperty("color", rank_color(_rank));
    if (label) label->setProperty("color", rank_text_color(_rank));
}
