#pragma once
// Deals a module's scenes to the shooters: one shuffled subset of
// `total_shots` scenes for the match, then an order of its own per shooter.
#include <QList>
#include <QRandomGenerator>
#include <QVariantList>

class SceneDealer {
public:
    static void shuffle(QVariantList& list, QRandomGenerator& rng);
    static QList<QVariantList> deal(const QVariantList& scenes, int total_shots, int shooter_count, QRandomGenerator& rng);
};
