#pragma once
// The counts of a match record over one shooter's shots. A shot is exactly
// one of hit, miss or no score; a critical is a hit at its possible points.
#include <QVariant>

struct ShotTotals {
    int hits = 0;
    int misses = 0;
    int ns = 0;
    int criticals = 0;
    int redos = 0;
    int edits = 0;
    double avg_time = 0.0;
    int score = 0;

    static ShotTotals count(const QVariantList& shots);
    QVariantMap to_map() const;
};
