/*
 * Derives a column's title and its odd flag from one number, both refreshed by round_num_changed.
 */
#include "app/ui/components/ScoreMidRoundHeaderLabel.h"
#include <cstdlib>

ScoreMidRoundHeaderLabel::ScoreMidRoundHeaderLabel(QQuickItem* parent) : Node(parent) {}

void ScoreMidRoundHeaderLabel::set_round_num(int v) {
    if (_round_num == v) return;
    _round_num = v;
    emit round_num_changed();
}

QString ScoreMidRoundHeaderLabel::title() const {
    return _round_num != 0 ? QStringLiteral("Round %1").arg(_round_num) : QStringLiteral("Round");
}

// In C++ -3 % 2 is -1, so without abs a negative odd number would not count as odd.
bool ScoreMidRoundHeaderLabel::odd() const { return std::abs(_round_num) % 2 == 1; }
