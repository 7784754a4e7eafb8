/*
 * Filters match records and reduces them to figures, option lists and a daily chart series. view()
 * does the main work: a match must pass record_passes(), then its shooters and shots are filtered
 * one by one, and what remains feeds both the totals and the per-day sums. options() applies just
 * the completion and date tests, so its lists still offer names that the other filters exclude. No
 * state is kept between calls.
 */
#include "app/statistics/StatsQuery.h"
#include <QDateTime>
#include <QMap>
#include <QSet>
#include <algorithm>

int StatsFigures::hit_rate_percent() const {
    if (shots <= 0) return 0;
    const qint64 scaled = qint64(hits) * 100;
    // Adds half the divisor before dividing, with both sides doubled to stay in whole numbers: 1
    // hit in 8 shots gives (200 + 8) / 16 = 13 for 12.5%.
    return int((2 * scaled + shots) / (2 * qint64(shots)));   // hits >= 0: half away from zero is half up
}

QString StatsFigures::hits_misses_text() const {
    const QString sep(9, QLatin1Char(' '));
    // One arg() call replaces every %2, so the separator is passed once, in second place.
    return QStringLiteral("Hits  |  [b]%1[/b]%2Misses  |  [b]%3[/b]%2Criticals  |  [b]%4[/b]%2N.S.  |  [b]%5[/b]%2"
                          "Avg Shot Time  |  [b]%6[/b]%2Avg. Score Per Shot  |  [b]%7[/b]%2Top Score  |  [b]%8[/b]")
        .arg(hits)
        .arg(sep)
        .arg(misses)
        .arg(criticals)
        .arg(no_scores)
        .arg(QString::asprintf("%0.2fs", average_shot_time()))
        .arg(QString::asprintf("%0.2f", average_score_per_shot()))
        .arg(top_score);
}

// The keys must match those in from_map(), where a misspelt one would quietly read as 0.
QVariantMap StatsFigures::to_map() const {
    return {{QStringLiteral("matches"), matches},
            {QStringLiteral("shots"), shots},
            {QStringLiteral("total_score"), total_score},
            {QStringLiteral("hits"), hits},
            {QStringLiteral("misses"), misses},
            {QStringLiteral("no_scores"), no_scores},
            {QStringLiteral("criticals"), criticals},
            {QStringLiteral("shot_time_sum"), shot_time_sum},
            {QStringLiteral("shot_time_count"), shot_time_count},
            {QStringLiteral("top_score"), top_score}};
}

StatsFigures StatsFigures::from_map(const QVariantMap& map) {
    const auto whole = [&map](const char* key) { return map.value(QLatin1String(key)).toLongLong(); };
    StatsFigures f;
    f.matches = int(whole("matches"));
    f.shots = int(whole("shots"));
    f.total_score = whole("total_score");
    f.hits = int(whole("hits"));
    f.misses = int(whole("misses"));
    f.no_scores = int(whole("no_scores"));
    f.criticals = int(whole("criticals"));
    f.shot_time_sum = map.value(QStringLiteral("shot_time_sum")).toDouble();
    f.shot_time_count = int(whole("shot_time_count"));
    f.top_score = whole("top_score");
    return f;
}

bool StatsQuery::date_passes(const StatsFilter& filter, qint64 started_at) {
    return !filter.date_bounds || (started_at >= filter.date_bounds->first && started_at <= filter.date_bounds->second);
}

bool StatsQuery::record_passes(const StatsFilter& f, const StatsMatch& m) {
    return m.completed && (f.module.isEmpty() || f.module == m.module_name) && (f.module_type.isEmpty() || f.module_type == m.module_type) && date_passes(f, m.started_at);
}

bool StatsQuery::shooter_counts(const StatsFilter& f, const StatsShooter& s) {
    return f.shooter.isEmpty() || f.shooter == s.shooter_name;
}

bool StatsQuery::shot_counts(const StatsFilter& f, const StatsShot& s) {
    return !(f.exclude_edits && (s.redo_used || s.edit_used));
}

static QStringList sorted(QSet<QString> set) {
    // An empty name cannot be an option, because the filter uses the empty string for "all".
    set.remove(QString());
    QStringList list(set.begin(), set.end());
    std::sort(list.begin(), list.end());   // code-point order
    return list;
}

StatsOptions StatsQuery::options(const QVector<StatsMatch>& records, const StatsFilter& filter) {
    QSet<QString> shooters, modules, types;
    for (const StatsMatch& m : records) {
        if (!m.completed || !date_passes(filter, m.started_at)) continue;
        modules.insert(m.module_name);
        types.insert(m.module_type);
        for (const StatsShooter& s : m.shooters) shooters.insert(s.shooter_name);
    }
    return {sorted(shooters), sorted(modules), sorted(types)};
}

qint64 StatsQuery::utc_day_start(qint64 t) {
    constexpr qint64 day = 86400;
    // Integer division cuts towards zero, so times before 1970 are rounded away from zero to reach
    // the earlier midnight: -1 gives -((1 + 86399) / 86400) = -1 day, that is -86400.
    return (t >= 0 ? t / day : -((-t + day - 1) / day)) * day;
}

StatsView StatsQuery::view(const QVector<StatsMatch>& records, const StatsFilter& f) {
    StatsView result;
    StatsFigures& out = result.figures;
    // QMap iterates in key order, which is what makes the series ascend.
    QMap<qint64, std::pair<qint64, int>> days;   // day start -> (sum of totals, matches)
    for (const StatsMatch& m : records) {
        if (!record_passes(f, m)) continue;
        qint64 total = 0;
        // Separates a match whose counted shots add up to 0 from one with no counted shot; the
        // latter must not enter the match count or the day's average.
        bool any = false;
        for (const StatsShooter& s : m.shooters) {
            if (!shooter_counts(f, s)) continue;
            for (const StatsShot& shot : s.shots) {
                if (!shot_counts(f, shot)) continue;
                any = true;
                ++out.shots;
                total += shot.score;
                // Each counted shot is exactly one of no-score, hit or miss, and the no-score test
                // comes first: a positive score with a maximum of 0 is not a hit. A critical is
                // counted on top of its hit.
                if (shot.highest_possible == 0 || shot.score < 0) ++out.no_scores;
                else if (shot.score > 0) ++out.hits;
                else ++out.misses;
                if (shot.highest_possible > 0 && shot.score == shot.highest_possible) ++out.criticals;
                // A negative time means none was recorded; it stays out of the sum and the count,
                // so it does not distort the average.
                if (shot.shot_time >= 0.0) {
                    out.shot_time_sum += shot.shot_time;
                    ++out.shot_time_count;
                }
            }
        }
        if (!any) continue;
        // The first counted match sets the top score outright. Starting from 0 would be wrong when
        // all totals are negative: -5 and -3 must give -3.
        out.top_score = out.matches == 0 ? total : std::max(out.top_score, total);
        ++out.matches;
        out.total_score += total;
        auto& d = days[utc_day_start(m.started_at)];
        d.first += total;
        ++d.second;
    }
    result.series.x.reserve(days.size());
    result.series.y.reserve(days.size());
    for (auto it = days.cbegin(); it != days.cend(); ++it) {
        result.series.x.append(double(it.key()));
        result.series.y.append(double(it->first) / it->second);
    }
    return result;
}

std::pair<qint64, qint64> StatsQuery::utc_day_bounds(int sy, int sm, int sd, int ey, int em, int ed) {
    const qint64 start = QDate(sy, sm, sd).startOfDay(Qt::UTC).toSecsSinceEpoch();
    // Adds 86399 s to reach the last second of the end day, as date_passes() includes both bounds.
    const qint64 end = QDate(ey, em, ed).startOfDay(Qt::UTC).toSecsSinceEpoch() + 86399;
    return {start, end};
}
