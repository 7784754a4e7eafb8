#include "app/controllers/match/ShotTotals.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/controllers/match/ShotFacts.h"

ShotTotals ShotTotals::count(const QVariantList& shots) {
    ShotTotals t;
    ShotTimeMean mean;
    for (const QVariant& entry : shots) {
        const ShotFacts s = ShotFacts::read(entry);
        mean.add(s.shot_time);
        if (s.redo_used) ++t.redos;
        if (s.edit_used) ++t.edits;
        if (s.possible == 0 || s.score < 0) ++t.ns;
        else if (s.score > 0) ++t.hits;
        else ++t.misses;
        if (s.is_critical()) ++t.criticals;
    }
    t.avg_time = mean.value();
    t.score = ScoreValue::sum(shots);
    return t;
}

QVariantMap ShotTotals::to_map() const {
    return {{QStringLiteral("hits"), hits}, {QStringLiteral("misses"), misses}, {QStringLiteral("ns"), ns}, {QStringLiteral("criticals"), criticals}, {QStringLiteral("redos"), redos}, {QStringLiteral("edits"), edits}, {QStringLiteral("avg_time"), avg_time}, {QStringLiteral("score"), score}};
}
