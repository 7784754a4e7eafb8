/*
 * Stores a ranked row's values and signals real changes only; the name's markup is not stored but
 * made by RichName when read.
 */
#include "app/ui/components/ScorePostRoundRow.h"
#include "app/ui/components/RichName.h"

ScorePostRoundRow::ScorePostRoundRow(QQuickItem* parent) : Node(parent) {}

void ScorePostRoundRow::set_rank(int v) {
    if (_rank == v) return;
    _rank = v;
    emit rank_changed();
}

void ScorePostRoundRow::set_shooter(const QString& v) {
    if (_shooter == v) return;
    _shooter = v;
    // Also refreshes shooter_markup, which names this signal as its own.
    emit shooter_changed();
}

QString ScorePostRoundRow::shooter_markup() const { return RichName::markup(_shooter); }

void ScorePostRoundRow::set_total(int v) {
    if (_total == v) return;
    _total = v;
    emit total_changed();
}

void ScorePostRoundRow::set_show_total(bool v) {
    if (_show_total == v) return;
    _show_total = v;
    emit show_total_changed();
}
