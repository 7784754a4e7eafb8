#pragma once
// One month of match records on disk: a JSON array of objects, appended to in
// place. An append overwrites only the closing bracket, with ",<record>]", and
// is synced before it counts; so a save cut off by a kill leaves the month's
// earlier records intact followed by an unclosed tail, which every reader
// drops (see parse). A month that is closed but does not parse is corrupt:
// the next append sets it aside beside itself and starts the month anew.
#include "app/globals/stats/MonthMd5.h"
#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QString>
#include <optional>
#include <sys/stat.h>

namespace StatsMonthFile {

struct Parsed {
    QJsonArray records;
    // The text was an append cut off before its closing bracket; the cut
    // record is left out, every earlier one kept.
    bool recovered = false;
};
// The month's records, or nothing when the text is not a month (nor one
// with a cut-off append).
std::optional<Parsed> parse(const QByteArray& text);

// Where ",<record>]" goes in a text that parses as an array: the offset of
// its closing bracket, and whether the array is empty. Nothing when the text
// does not end in "]" (after white space).
struct AppendPoint {
    qint64 close_at = -1;
    bool empty = true;
};
std::optional<AppendPoint> append_point(const QByteArray& text);

struct Outcome {
    bool ok = false;
    QString error;       // when not ok
    QString set_aside;   // the path a corrupt month was moved to; "" when none
    bool recovered = false;
    // When ok: the month as it now is on disk, its size, modification time
    // and the MD5 of its whole content (the user-file list's hash, without
    // a pass over the month).
    qint64 size = -1;
    QDateTime modified;
    QString md5;
};

// Appends records to month files, remembering for each file the size and
// modification time it last validated or wrote, so that only the first append
// to a month in a run reads the whole month. Not thread-safe: one thread
// appends (the statistics writer's).
class Appender {
public:
    // record: one compact JSON object. stamp: for the name of a set-aside file.
    Outcome append(const QString& path, const QByteArray& record, const QString& stamp);

private:
    struct Known {
        qint64 size = -1;
        qint64 mtime_ns = 0;
        AppendPoint point;
        MonthMd5 before_close;   // the text before the closing bracket
    };
    // Parses the month once: a cut-off append is closed on disk, a corrupt
    // month set aside. Gives where the next append goes, and the hash of the
    // text before that point.
    std::optional<std::pair<AppendPoint, MonthMd5>> validate(const QString& path, const QString& stamp, Outcome& outcome);
    // A whole text written: the month starts anew from it.
    bool start_month(const QString& path, const QByteArray& text, Outcome& outcome);
    void remember(const QString& path, const struct ::stat& st, qint64 close_at, MonthMd5 before_close, Outcome& outcome);
    QHash<QString, Known> _known;
};

}   // namespace StatsMonthFile
