// libFuzzer target for the install record (".version" beside a downloaded
// pack): any bytes as the record of an installed module, checked against
// catalogue entries as Home does. A record that is not a JSON object counts
// as current; one that is never makes a present pack count as missing.
#include "app/globals/modules/ModuleInstallInfo.h"
#include "app/home/DownloadsCheck.h"
#include "FuzzScratch.h"
#include <QJsonDocument>
#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    fuzz::fresh_file(QStringLiteral("m.version"), bytes);
    for (const char* pack : {"m.pck", "m_video_720p.pck", "m_video_1080p.pck"}) {
        QFile f(fuzz::scratch() + QLatin1Char('/') + QLatin1String(pack));
        if (!f.open(QIODevice::WriteOnly)) __builtin_trap();
    }
    const QVariantList entries{
        QVariantMap{{"fileName", "m.pck"}},
        QVariantMap{{"fileName", "m.pck"}, {"version", "2.0"}, {"md5", "0123456789abcdef0123456789abcdef"}},
        QVariantMap{{"fileName", "m.pck"}, {"type", "video"}, {"version", "1"}, {"sdVideoMd5", "ab"}, {"hdVideoMd5", "cd"}},
    };
    // A record is read up to its size limit.
    const bool readable = QJsonDocument::fromJson(bytes.left(ModuleInstallInfo::MAX_BYTES).trimmed()).isObject();
    for (const QVariant& e : entries) {
        const bool needed = DownloadsCheck::entry_needs_download(e, fuzz::scratch());
        if (needed && !readable) __builtin_trap();
    }
    if (DownloadsCheck::entry_needs_download(entries.first(), fuzz::scratch())) __builtin_trap();
    return 0;
}
