#include "app/controllers/match/MatchStats.h"
#include "app/controllers/match/ScoreValue.h"
#include "app/controllers/match/ShotRecord.h"
#include "app/controllers/match/ShotTotals.h"
#include "app/globals/Files.h"
#include "app/globals/Shooters.h"
#include <QDateTime>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cstring>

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

// Where the closing bracket of a JSON array text is, or -1 when the text is
// not one array. A lexical pass (strings, escapes, nesting), so a month of
// records is appended to without decoding it; it never refuses a valid array.
qsizetype MatchStats::array_end(const QByteArray& text) {
    const char* p = text.constData();
    const qsizetype n = text.size();
    auto space = [](char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; };
    qsizetype i = 0;
    while (i < n && space(p[i])) ++i;
    if (i >= n || p[i] != '[') return -1;
    int depth = 0;
    for (; i < n; ++i) {
        const char c = p[i];
        if (c == '"') {
            // To the closing quote: one not preceded by an odd run of backslashes.
            const qsizetype open = i;
            for (;;) {
                const char* q = static_cast<const char*>(std::memchr(p + i + 1, '"', size_t(n - i - 1)));
                if (!q) return -1;
                i = q - p;
                qsizetype b = i;
                while (b > open + 1 && p[b - 1] == '\\') --b;
                if ((i - b) % 2 == 0) break;
            }
        } else if (c == '[' || c == '{') {
            ++depth;
        } else if (c == ']' || c == '}') {
            if (--depth < 0) return -1;
            if (depth == 0) break;
        }
    }
    if (i >= n) return -1;
    for (qsizetype j = i + 1; j < n; ++j)
        if (!space(p[j])) return -1;
    return i;
}

bool MatchStats::append(Files* files, const QVariantMap& record, qint64 started_at) {
    if (!files) return false;
    files->make_directory(QStringLiteral("stats"));
    const QString path = file_path(started_at);
    const QString abs = files->user_path(path);
    QFile old(abs);
    if (!old.exists()) return files->write_json(path, QVariantList{record});
    QByteArray text;
    if (old.open(QIODevice::ReadOnly)) text = old.readAll();
    old.close();
    const qsizetype end = array_end(text);
    if (end < 0) {
        // Not an array: Files reports it and sets the old file aside before the write.
        QVariantList all = files->read_json_array(path);
        all.append(record);
        return files->write_json(path, all);
    }
    qsizetype last = end - 1;
    while (last >= 0 && QByteArrayView(" \n\r\t").contains(text.at(last))) --last;
    const bool empty = last >= 0 && text.at(last) == '[';
    QSaveFile out(abs);
    if (!out.open(QIODevice::WriteOnly)) {
        qCritical("Could not open JSON file: %s", qUtf8Printable(path));
        return false;
    }
    out.write(text.constData(), last + 1);
    if (!empty) out.write(",", 1);
    out.write(QJsonDocument(QJsonObject::fromVariantMap(record)).toJson(QJsonDocument::Compact));
    out.write("]", 1);
    if (!out.commit()) {
        qCritical("Could not write JSON file: %s (%s)", qUtf8Printable(path), qUtf8Printable(out.errorString()));
        return false;
    }
    // As every JSON write in the user folder does, refresh what remotes download.
    files->user_file_written(path);
    return true;
}
