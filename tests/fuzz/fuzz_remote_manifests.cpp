// libFuzzer target for what a remote makes of a simulator's manifests: any
// bytes as "mainVersion.json", "moduleVersions.json" and "userFiles.json"
// (split at the first two NUL bytes), read and planned against a remote
// that holds a pack of every listed module and the plain names of a fourth
// part.
// Every planned file stays inside the user folder, a pack is bounded by a
// size or a hash, and a listed module's pack is never deleted.
#include "app/globals/network/RemoteDownloadPlan.h"
#include "FuzzScratch.h"
#include <QJsonDocument>
#include <cstddef>
#include <cstdio>
#include <cstdint>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzz::quiet();
    return 0;
}

// A broken rule names itself before the crash.
#define CHECK(rule)                                                  \
    do {                                                             \
        if (!(rule)) {                                               \
            std::fprintf(stderr, "broken: %s\n", #rule);            \
            __builtin_trap();                                        \
        }                                                            \
    } while (0)

static bool stays_inside(const QString& path) {
    if (path.isEmpty() || path.startsWith(QLatin1Char('/')) || path.contains(QLatin1Char('\\')) || path.contains(QChar(0))) return false;
    for (const QString& s : path.split(QLatin1Char('/')))
        if (s.isEmpty() || s == QLatin1String("..") || s == QLatin1String(".")) return false;
    return true;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArrayList parts = QByteArray(reinterpret_cast<const char*>(data), qsizetype(size)).split('\0');
    const auto part = [&](int i) { return QJsonDocument::fromJson(parts.value(i)); };
    const RemoteDownloadPlan::Manifests m =
        RemoteDownloadPlan::read_manifests(part(0).toVariant().toMap(), part(1).toVariant().toMap(), part(2).toVariant().toList());
    for (const RemoteDownloadPlan::File& f : m.files) {
        CHECK(stays_inside(f.path) && !f.url_segments.isEmpty());
        for (const QString& s : f.url_segments) CHECK(stays_inside(s));
        CHECK(!f.pack || f.size > 0 || !f.hash.isEmpty());
        CHECK(f.size >= 0);
        CHECK(f.pack || RemoteDownloadPlan::is_user_file_path(f.path));
    }
    RemoteDownloadPlan::Local local;
    for (const QString& key : m.module_keys) local.module_folder.append(key + QStringLiteral(".pck"));
    // A folder listing: plain names only.
    for (const QByteArray& bytes : parts.value(3).split('\n'))
        if (const QString name = QString::fromUtf8(bytes); RemoteDownloadPlan::is_plain_file_name(name)) local.module_folder.append(name);
    const RemoteDownloadPlan::Plan plan = RemoteDownloadPlan::plan(m, local);
    for (const RemoteDownloadPlan::File& f : plan.downloads) CHECK(m.files.contains(f));
    for (const QString& gone : plan.deletions) {
        CHECK(gone.startsWith(QLatin1String("modules/")) && stays_inside(gone));
        CHECK(!gone.endsWith(QLatin1String(".pck"), Qt::CaseInsensitive) || !m.module_keys.contains(RemoteDownloadPlan::module_key_of(gone.mid(8))));
    }
    return 0;
}
