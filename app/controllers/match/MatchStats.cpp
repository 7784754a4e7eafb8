#include "app/controllers/match/MatchStats.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/controllers/match/ShotRecord.h"
#include "app/controllers/match/ShotTotals.h"
#include "app/globals/Files.h"
#include "app/globals/Shooters.h"
#include <QDateTime>

QVariantMap MatchStats::shooter_entry(const QVariantMap& shooter) {
    const QVariantList shots = shooter.value(QStringLiteral("scores")).toList();
    return {{QStringLiteral("shooter_id"), shooter.value(QStringLiteral("id")).toString()},
            {QStringLiteral("shooter_name"), shooter.value(QStringLiteral("name")).toString()},
            {QStringLiteral("vitals"), ScoreValue::whole(shooter.value(QStringLiteral("vitals")), Shooters::IMPACT)},
            {QStringLiteral("zoom"), ScoreValue::whole(shooter.value(QStringLiteral("zoom")), Shooters::ZOOM_DEFAULT)},
            {QStringLiteral("pause_on_best"), shooter.value(QStringLiteral("pause_on_best"), false).toBool()},
            {QStringLiteral("shots"), shots},
            {QStringLiteral("totals"), ShotTotals::count(shots).to_map()}};
}

QVariantMap MatchStats::to_map() const {
    QVariantList entries;
    for (const QVariant& s : shooters) entries.append(shooter_entry(s.toMap()));
    return {{QStringLiteral("match_id"), match_id},
            {QStringLiteral("started_at"), started_at},
            {QStringLiteral("ended_at"), ended_at},
            {QStringLiteral("module_id"), ShotRecord::module_id_of(module)},
            {QStringLiteral("module_name"), module.value(QStringLiteral("name")).toString()},
            {QStringLiteral("module_type"), module.value(QStringLiteral("type")).toString()},
            {QStringLiteral("arrows_per_round"), arrows_per_round},
            {QStringLiteral("completed"), completed},
            {QStringLiteral("shooters"), entries}};
}

QString MatchStats::month_key(qint64 started_at) {
    return QDateTime::fromSecsSinceEpoch(started_at, Qt::UTC).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).left(7);
}

QString MatchStats::file_path(qint64 started_at) {
    return QStringLiteral("stats/stats_%1.json").arg(month_key(started_at));
}

void MatchStats::append(Files* files, const QVariantMap& record, qint64 started_at, std::function<void(bool)> done) {
    if (!files) {
        if (done) done(false);
        return;
    }
    files->append_stats(file_path(started_at), record, std::move(done));
}
