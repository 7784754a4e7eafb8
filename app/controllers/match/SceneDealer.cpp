#include "app/controllers/match/SceneDealer.h"

void SceneDealer::shuffle(QVariantList& list, QRandomGenerator& rng) {
    for (qsizetype i = list.size() - 1; i > 0; --i) list.swapItemsAt(i, qsizetype(rng.bounded(quint32(i + 1))));
}

QList<QVariantList> SceneDealer::deal(const QVariantList& scenes, int total_shots, int shooter_count, QRandomGenerator& rng) {
    QVariantList subset = scenes;
    shuffle(subset, rng);
    if (total_shots > 0 && total_shots < subset.size()) subset = subset.mid(0, total_shots);
    QList<QVariantList> hands;
    for (int i = 0; i < shooter_count; ++i) {
        QVariantList own = subset;
        shuffle(own, rng);
        hands.append(own);
    }
    return hands;
}
