#include "app/ui/components/ScoreMidRoundHeaderLabel.h"
#include <QColor>
#include <cstdlib>

ScoreMidRoundHeaderLabel::ScoreMidRoundHeaderLabel(QQuickItem* parent) : Node(parent) {}

void ScoreMidRoundHeaderLabel::set_round_num(int v) {
    _round_num = v;
    if (is_inside_tree()) _apply();
    emit round_num_changed();
}

void ScoreMidRoundHeaderLabel::_ready() { _apply(); }

void ScoreMidRoundHeaderLabel::_apply() {
    if (_round_num != 0)
        if (QQuickItem* label = get_node_or_null(QStringLiteral("Label"))) label->setProperty("text", QStringLiteral("Round %1").arg(_round_num));
    if (QQuickItem* bg = get_node_or_null(QStringLiteral("Background"))) {
        QColor c = bg->property("color").value<QColor>();
        c.setAlphaF(std::abs(_round_num) % 2 == 1 ? 0.1f : 0.0f);
        bg->setProperty("color", c);
    }
}
