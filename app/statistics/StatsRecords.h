#pragma once
// The match records of the statistics history as the statistics page reads
// them: only the fields it uses, each read leniently with its default, names
// and types already trimmed (every comparison and option list trims them).
#include <QJsonArray>
#include <QString>
#include <QVector>

class Files;

struct StatsShot {
    int score = 0;
    int highest_possible = 0;
    double shot_time = -1.0;
    bool redo_used = false;
    bool edit_used = false;
};

struct StatsShooter {
    QString shooter_name;
    QVector<StatsShot> shots;
};

struct StatsMatch {
    bool completed = false;
    qint64 started_at = 0;
    QString module_name;
    QString module_type;
    QVector<StatsShooter> shooters;
};

class StatsRecords {
public:
    // Every record of the monthly files "stats/stats_*.json", or of the
    // legacy "stats/stats.json" when there is no monthly file.
    // A month unchanged since it was last read is not parsed again.
    static QVector<StatsMatch> read_records(const Files* files);
    // The same on a worker thread, answering nothing: at start, so that the
    // page's first opening finds the months parsed.
    static void read_later(const Files* files);
    static QStringList stats_files(const Files* files);
    static void append_from_array(const QJsonArray& array, QVector<StatsMatch>& out);
};
