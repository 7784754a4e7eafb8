// libFuzzer target for the statistics month: any bytes as a month file, read
// as the statistics page reads it, then appended to twice as a match save
// does. Nothing the month held may be lost: after the append the file is one
// JSON array holding every record the reader saw and then the new ones, or
// the month was set aside whole and started anew; and each append gives the
// MD5 of the file's whole content.
#include "app/globals/stats/StatsMonthFile.h"
#include "FuzzScratch.h"
#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <cstddef>
#include <cstdint>

static const QByteArray RECORD = R"({"match_id":"fuzz","started_at":1})";

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray text(reinterpret_cast<const char*>(data), qsizetype(size));
    const auto parsed = StatsMonthFile::parse(text);
    if (parsed && !parsed->recovered && !QJsonDocument::fromJson(text).isArray()) __builtin_trap();

    const QString path = fuzz::fresh_file(QStringLiteral("stats_2024-01.json"), text);
    StatsMonthFile::Appender appender;
    const StatsMonthFile::Outcome first = appender.append(path, RECORD, QStringLiteral("fuzz"));
    if (!first.ok) __builtin_trap();
    const StatsMonthFile::Outcome second = appender.append(path, RECORD, QStringLiteral("fuzz"));
    if (!second.ok || !second.set_aside.isEmpty() || second.recovered) __builtin_trap();
    const QString md5 = QString::fromLatin1(QCryptographicHash::hash(fuzz::read(path), QCryptographicHash::Md5).toHex());
    if (second.md5 != md5) __builtin_trap();

    const QJsonDocument after = QJsonDocument::fromJson(fuzz::read(path));
    if (!after.isArray()) __builtin_trap();
    const QJsonArray records = after.array();
    const QJsonObject added = QJsonDocument::fromJson(RECORD).object();
    if (records.size() < 2 || records.at(records.size() - 1) != added || records.at(records.size() - 2) != added) __builtin_trap();
    if (first.set_aside.isEmpty()) {
        // Appended into: what the reader saw comes first, unchanged.
        if (!parsed || records.size() != parsed->records.size() + 2) __builtin_trap();
        for (qsizetype i = 0; i < parsed->records.size(); ++i)
            if (records.at(i) != parsed->records.at(i)) __builtin_trap();
    } else {
        // Set aside: the old bytes are all there, beside the new month.
        if (records.size() != 2 || fuzz::read(first.set_aside) != text) __builtin_trap();
    }
    // What is on disk now reads the same as a whole.
    const auto again = StatsMonthFile::parse(fuzz::read(path));
    if (!again || again->recovered || again->records != records) __builtin_trap();
    return 0;
}
