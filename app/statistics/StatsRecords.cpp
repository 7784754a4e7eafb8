/*
 * Loads the match history from JSON into plain structs and keeps each parsed file in a map for the
 * life of the process. read_records() answers what it can from that map and hands the remaining
 * files to threads, while read_later() fills the same map ahead of time from the global pool. One
 * mutex guards the map and is held just for a lookup or an insert, so parsing never blocks other
 * readers.
 */
#include "app/statistics/StatsRecords.h"
#include "app/globals/stats/StatsMonthFile.h"
#include "app/globals/Files.h"
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonObject>
#include <QMutex>
#include <QThreadPool>
#include <cmath>
#include <future>
#include <optional>

namespace {

// Accepts a JSON bool, a non-zero number, or the word "true" in any case with blanks around it.
// Other strings are false, even "1".
bool truth(const QJsonValue& v) {
    if (v.isBool()) return v.toBool();
    if (v.isDouble()) return v.toDouble() != 0.0;
    if (v.isString()) return v.toString().trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    return false;
}

// Numbers cut their fraction; other kinds read as the fallback.
qint64 whole(const QJsonValue& v, qint64 fallback) {
    if (!v.isDouble()) return fallback;
    const double d = v.toDouble();
    // The limits lie just inside the qint64 range of about ±9.22e18, since converting a double
    // beyond that range is undefined behaviour.
    if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18) return fallback;
    return qint64(std::trunc(d));
}

int whole_int(const QJsonValue& v) {
    const qint64 w = whole(v, 0);
    // A value outside int becomes 0 instead of being narrowed to an unrelated number.
    return w > INT_MAX || w < INT_MIN ? 0 : int(w);
}

double real(const QJsonValue& v, double fallback) { return v.isDouble() ? v.toDouble() : fallback; }

QString text(const QJsonValue& v) { return v.isString() ? v.toString().trimmed() : QString(); }

StatsShot shot_from(const QJsonObject& o) {
    StatsShot s;
    s.score = whole_int(o.value(QLatin1String("score")));
    s.highest_possible = whole_int(o.value(QLatin1String("highest_possible")));
    // The fallback of -1 marks a missing time, which StatsQuery::view() leaves out of its average;
    // 0 would count as a real time.
    s.shot_time = real(o.value(QLatin1String("shot_time")), -1.0);
    s.redo_used = truth(o.value(QLatin1String("redo_used")));
    s.edit_used = truth(o.value(QLatin1String("edit_used")));
    return s;
}

StatsShooter shooter_from(const QJsonObject& o) {
    StatsShooter shooter;
    shooter.shooter_name = text(o.value(QLatin1String("shooter_name")));
    const QJsonValue shots = o.value(QLatin1String("shots"));
    // A shooter without a valid shot list is kept with its name, so it can still appear among the
    // options.
    if (!shots.isArray()) return shooter;
    const QJsonArray list = shots.toArray();
    shooter.shots.reserve(list.size());
    for (const QJsonValue& s : list)
        if (s.isObject()) shooter.shots.append(shot_from(s.toObject()));
    return shooter;
}

StatsMatch match_from(const QJsonObject& o) {
    StatsMatch match;
    match.completed = truth(o.value(QLatin1String("completed")));
    match.started_at = whole(o.value(QLatin1String("started_at")), 0);
    match.module_name = text(o.value(QLatin1String("module_name")));
    match.module_type = text(o.value(QLatin1String("module_type")));
    const QJsonValue shooters = o.value(QLatin1String("shooters"));
    if (!shooters.isArray()) return match;
    for (const QJsonValue& e : shooters.toArray())
        if (e.isObject()) match.shooters.append(shooter_from(e.toObject()));
    return match;
}

}   // namespace

QStringList StatsRecords::stats_files(const Files* files) {
    if (!files) return {};
    const QString dir = QStringLiteral("stats/");
    const QStringList monthly = files->list_user_files_by_prefix(QStringLiteral("stats_"), QStringLiteral(".json"), dir);
    if (!monthly.isEmpty()) return monthly;
    const QString legacy = dir + QStringLiteral("stats.json");
    // Looks for the exact path, so another file that merely shares the prefix is not taken for the
    // legacy one.
    return files->list_user_files_by_prefix(QStringLiteral("stats.json"), {}, dir).contains(legacy) ? QStringList{legacy}
                                                                                                    : QStringList{};
}

void StatsRecords::append_from_array(const QJsonArray& array, QVector<StatsMatch>& out) {
    out.reserve(out.size() + array.size());
    for (const QJsonValue& v : array)
        if (v.isObject()) out.append(match_from(v.toObject()));
}

namespace {

// Each month as last parsed, by absolute path, with the size and change time
// it had then: a month that did not change since is not parsed again. Shared
// by every reader of the process (the page, the warm-up at start).
struct ParsedMonth {
    qint64 size = -1;
    QDateTime modified;
    QVector<StatsMatch> records;
};
QMutex parsed_lock;
QHash<QString, ParsedMonth> parsed;

std::optional<QVector<StatsMatch>> known_month(const QString& abs, const QFileInfo& info) {
    const QMutexLocker held(&parsed_lock);
    const auto it = parsed.constFind(abs);
    if (it == parsed.constEnd() || it->size != info.size() || it->modified != info.lastModified()) return std::nullopt;
    // Qt containers share their data until one is changed, so this copy is cheap under the lock,
    // and a caller that alters its copy leaves the stored records intact.
    return it->records;
}

QVector<StatsMatch> parse_month(const QByteArray& text, const QString& path, const QString& abs, const QFileInfo& info) {
    QVector<StatsMatch> part;
    const auto month = StatsMonthFile::parse(text);
    // A month that fails to parse is not stored, so it is tried and reported again at the next
    // read.
    if (!month) {
        qCritical("Invalid JSON format (expected array): %s", qUtf8Printable(path));
        return part;
    }
    StatsRecords::append_from_array(month->records, part);
    // Locked only after parsing, so months can be parsed in parallel. If two threads parse the
    // same month, the later insert replaces the earlier one.
    const QMutexLocker held(&parsed_lock);
    parsed.insert(abs, ParsedMonth{info.size(), info.lastModified(), part});
    return part;
}

}   // namespace

// A year of busy months is tens of megabytes of JSON: each month that changed
// since it was last parsed is read here and parsed on a worker thread of its
// own, then all are joined in order. The size and time are taken before the
// read, so a month written meanwhile is parsed again next time.
QVector<StatsMatch> StatsRecords::read_records(const Files* files) {
    std::vector<std::future<QVector<StatsMatch>>> parts;
    // A null `files` yields an empty list, so the body never dereferences it.
    for (const QString& path : stats_files(files)) {
        const QString abs = files->user_path(path);
        const QFileInfo info(abs);
        if (auto known = known_month(abs, info)) {
            // A known month is wrapped in a future that is already fulfilled, so it keeps its
            // place among months still being parsed.
            std::promise<QVector<StatsMatch>> ready;
            ready.set_value(std::move(*known));
            parts.push_back(ready.get_future());
            continue;
        }
        QByteArray text = files->read_json_text(path);
        if (text.isNull()) continue;
        // std::launch::async forces a thread; the default policy could put the parse off until
        // get() and run the months one after another.
        parts.push_back(std::async(std::launch::async, [text = std::move(text), path, abs, info] { return parse_month(text, path, abs, info); }));
    }
    QVector<StatsMatch> out;
    // get() waits for the months in list order, so the result does not depend on which thread ends
    // first.
    for (auto& p : parts) out += p.get();
    return out;
}

void StatsRecords::read_later(const Files* files) {
    QStringList paths;
    // Paths are resolved before the task starts, so it captures plain strings and does not need
    // `files` to live on.
    for (const QString& path : stats_files(files)) paths.append(files->user_path(path));
    if (paths.isEmpty()) return;
    QThreadPool::globalInstance()->start([paths] {
        for (const QString& abs : paths) {
            const QFileInfo info(abs);
            if (known_month(abs, info)) continue;
            QFile f(abs);
            // The returned records are dropped, as storing them in the map is the purpose. A file
            // that does not open is passed over and left to read_records().
            if (f.open(QIODevice::ReadOnly)) parse_month(f.readAll(), abs, abs, info);
        }
    });
}
