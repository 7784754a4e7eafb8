#pragma once
// What the statistics page computes from its records for one filter state:
// which records, shooter entries and shots count, the option lists, the
// figures with their texts, and the chart series of the average match total
// per UTC day. Pure functions over the records the page holds.
#include "app/statistics/StatsRecords.h"
#include <QStringList>
#include <QVariantMap>
#include <optional>

struct StatsFilter {
    QString shooter;       // "" = all
    QString module;        // "" = all
    QString module_type;   // "" = all
    bool exclude_edits = false;
    // Unix seconds, both included; none = no date filter.
    std::optional<std::pair<qint64, qint64>> date_bounds;
};

struct StatsOptions {
    QStringList shooters;
    QStringList modules;
    QStringList module_types;
};

struct StatsFigures {
    int matches = 0;
    int shots = 0;
    qint64 total_score = 0;
    int hits = 0;
    int misses = 0;
    int no_scores = 0;
    int criticals = 0;
    double shot_time_sum = 0.0;
    int shot_time_count = 0;
    qint64 top_score = 0;

    // round-half-away(hits × 100 / shots), in integers.
    int hit_rate_percent() const;
    double average_shot_time() const { return shot_time_count ? shot_time_sum / shot_time_count : 0.0; }
    double average_score_per_shot() const { return shots ? double(total_score) / shots : 0.0; }
    // The bold line of further figures.
    QString hits_misses_text() const;
    // As the simulator's page hands its figures to the remotes; a missing
    // or wrong value reads as 0.
    QVariantMap to_map() const;
    static StatsFigures from_map(const QVariantMap& map);
};

struct StatsSeries {
    QVector<double> x;   // start of each UTC day, Unix seconds, ascending
    QVector<double> y;   // average match total of that day
};

// The figures and the chart series of one filter state, from one pass.
struct StatsView {
    StatsFigures figures;
    StatsSeries series;
};

class StatsQuery {
public:
    static bool date_passes(const StatsFilter& filter, qint64 started_at);
    static bool record_passes(const StatsFilter& filter, const StatsMatch& match);
    static bool shooter_counts(const StatsFilter& filter, const StatsShooter& shooter);
    static bool shot_counts(const StatsFilter& filter, const StatsShot& shot);
    static StatsOptions options(const QVector<StatsMatch>& records, const StatsFilter& filter);
    static StatsView view(const QVector<StatsMatch>& records, const StatsFilter& filter);
    static StatsFigures figures(const QVector<StatsMatch>& records, const StatsFilter& filter) { return view(records, filter).figures; }
    static StatsSeries series(const QVector<StatsMatch>& records, const StatsFilter& filter) { return view(records, filter).series; }
    // The start of the UTC day of a Unix time (days of Unix time are 86,400 s).
    static qint64 utc_day_start(qint64 unix_seconds);
    // UTC bounds of the dates' days: start at 00:00:00, end at 23:59:59.
    static std::pair<qint64, qint64> utc_day_bounds(int start_year, int start_month, int start_day, int end_year,
                                                    int end_month, int end_day);
};
