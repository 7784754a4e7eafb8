#pragma once
// The ranking of shooters for the score pages: by total, highest first (or
// lowest), competition ranks (1, 1, 3) and no secondary key.
#include <QList>
#include <QVariant>

struct RankedShooter {
    QVariantMap shooter;   // a copy of the record
    int sort_total = 0;
    int shown_total = 0;
    int rank = 0;
};

class Ranking {
public:
    // Entries that are not records are left out.
    static QList<RankedShooter> rank(const QVariantList& shooters, bool use_display_score = false,
                                     bool lower_score_is_better = false);
    static int sort_total(const QVariantMap& shooter, bool use_display_score);
    static int shown_total(const QVariantMap& shooter, bool use_display_score);
};
