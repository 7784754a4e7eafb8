#pragma once
// The match record of the statistics history: one object per match, appended
// to "stats/stats_<yyyy-MM>.json" for the UTC month in which the match started.
#include <QVariant>
#include <functional>

class Files;

struct MatchStats {
    QString match_id;
    qint64 started_at = 0;   // Unix seconds
    double ended_at = 0.0;   // Unix seconds with fraction
    QVariantMap module;
    int arrows_per_round = 0;
    bool completed = false;
    QVariantList shooters;   // with their "scores" of this match

    QVariantMap to_map() const;
    static QVariantMap shooter_entry(const QVariantMap& shooter);

    static QString month_key(qint64 started_at);
    // Relative to the user data folder.
    static QString file_path(qint64 started_at);
    // Appends the record to its month's file off the frame loop; done(on
    // disk) comes later. A month file that cannot be read is set aside, not lost.
    static void append(Files* files, const QVariantMap& record, qint64 started_at, std::function<void(bool)> done);
};
