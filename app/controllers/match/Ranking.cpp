#include "app/controllers/match/Ranking.h"
#include "app/controllers/match/ScoreValue.h"
#include <algorithm>

int Ranking::sort_total(const QVariantMap& shooter, bool use_display_score) {
    if (!use_display_score) return ScoreValue::total_of(shooter);
    const QVariant key = shooter.contains(QStringLiteral("sort_display_score")) ? shooter.value(QStringLiteral("sort_display_score"))
                                                                                : shooter.value(QStringLiteral("display_score"));
    return ScoreValue::whole(key);
}

int Ranking::shown_total(const QVariantMap& shooter, bool use_display_score) {
    if (!use_display_score) return ScoreValue::total_of(shooter);
    return ScoreValue::whole(shooter.value(QStringLiteral("display_score")));
}

QList<RankedShooter> Ranking::rank(const QVariantList& shooters, bool use_display_score, bool lower_score_is_better) {
    QList<RankedShooter> rows;
    for (const QVariant& v : shooters) {
        if (!ScoreValue::is_record(v)) continue;
        RankedShooter r;
        r.shooter = v.toMap();
        r.sort_total = sort_total(r.shooter, use_display_score);
        r.shown_total = shown_total(r.shooter, use_display_score);
        rows.append(r);
    }
    std::stable_sort(rows.begin(), rows.end(), [lower_score_is_better](const RankedShooter& a, const RankedShooter& b) {
        return lower_score_is_better ? a.sort_total < b.sort_total : a.sort_total > b.sort_total;
    });
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i].rank = (i > 0 && rows[i].sort_total == rows[i - 1].sort_total) ? rows[i - 1].rank : int(i + 1);
    return rows;
}
