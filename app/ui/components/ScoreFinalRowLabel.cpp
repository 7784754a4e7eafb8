/*
 * Holds the rank, colour choice and text of one cell; a setter signals only on a real change, so
 * writing the same value again wakes no binding.
 */
#include "app/ui/components/ScoreFinalRowLabel.h"

ScoreFinalRowLabel::ScoreFinalRowLabel(QQuickItem* parent) : Node(parent) {}

void ScoreFinalRowLabel::set_rank(int v) {
    if (_rank == v) return;
    _rank = v;
    emit rank_changed();
}

void ScoreFinalRowLabel::set_use_rank_color(bool v) {
    if (_use_rank_color == v) return;
    _use_rank_color = v;
    emit use_rank_color_changed();
}

void ScoreFinalRowLabel::set_row_text(const QString& v) {
    if (_row_text == v) return;
    _row_text = v;
    emit row_text_changed();
}
