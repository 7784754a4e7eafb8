/*
 * Builds the manifest and the list of pack files from one folder in two stages. File names are
 * first sorted into base packs and their video packs; then each base pack that may be listed is
 * hashed and recorded. A folder that cannot be made or read gives an empty result, just like a
 * folder without packs.
 */
#include "app/globals/network/ModuleScan.h"
#include "app/globals/modules/ModulePackPlan.h"
#include "engine/FileHash.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMap>
#include <algorithm>

static const QLatin1String HASH("hash"), VERSION("version"), SIZE("size"), FORMAT("format"), VIDEO_PACKS("video_packs");
static const QStringList REQUIRED_RESOLUTIONS{QStringLiteral("720p"), QStringLiteral("1080p")};

static QString version_of(const QString& definition) {
    QFile f(definition);
    if (!f.open(QIODevice::ReadOnly)) return QLatin1String(ModuleScan::DEFAULT_VERSION);
    // Broken JSON, a missing key and a version that is not a string all end in the default
    // version, since each step yields an empty or undefined value instead of failing.
    const QJsonValue v = QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String("moduleVersion"));
    return v.isString() ? v.toString() : QLatin1String(ModuleScan::DEFAULT_VERSION);
}

ModuleScanResult ModuleScan::scan(const QString& modules_dir, const QSet<QString>& video_keys) {
    ModuleScanResult result;
    QDir dir(modules_dir);
    // Creates the folder when it is missing, so a first run finds an empty folder.
    if (!dir.mkpath(QStringLiteral(".")) || !dir.isReadable()) return result;
    QStringList packs;
    for (const QFileInfo& info : dir.entryInfoList(QDir::Files, QDir::Name))
        if (info.suffix().compare(QLatin1String("pck"), Qt::CaseInsensitive) == 0) packs.append(info.fileName());

    // Names first; only the packs that are listed are read for their MD5.
    const QLatin1String mark(ModulePackPlan::VIDEO_MARK);
    QMap<QString, QString> base_file;                     // key -> its base pack's file name
    QHash<QString, QMap<QString, QString>> video_files;   // key -> resolution -> file name
    for (const QString& name : std::as_const(packs)) {
        const QString stem = QFileInfo(name).completeBaseName();
        // Two base files with the same stem, such as "deer.pck" and "deer.PCK", share one key, and
        // the later name replaces the earlier one.
        if (!stem.contains(mark)) base_file.insert(stem, name);
    }
    // A second pass, because each base pack must be known before a video pack can be matched to
    // it, whatever the order of the names.
    for (const QString& name : std::as_const(packs)) {
        const QString stem = QFileInfo(name).completeBaseName();
        const qsizetype at = stem.indexOf(mark);
        // "deer_video_720p.pck" is filed under "deer" with the resolution "720p".
        if (at >= 0 && base_file.contains(stem.left(at))) video_files[stem.left(at)].insert(stem.mid(at + mark.size()), name);
    }
    for (auto it = base_file.cbegin(); it != base_file.cend(); ++it) {
        const QMap<QString, QString> videos = video_files.value(it.key());
        const bool video = !videos.isEmpty() || video_keys.contains(it.key());
        const bool complete = std::all_of(REQUIRED_RESOLUTIONS.begin(), REQUIRED_RESOLUTIONS.end(),
                                          [&](const QString& r) { return videos.contains(r); });
        // One video pack is enough to make the module a video module, so a base pack with only
        // 720p is left out altogether, base included. Further resolutions beside the required two
        // are listed as well.
        if (video && !complete) continue;
        const QFileInfo base(dir.filePath(it.value()));
        QVariantMap entry{{HASH, FileHash::md5_hex(base.filePath())},
                          {VERSION, version_of(dir.filePath(it.key() + QStringLiteral(".json")))},
                          {SIZE, base.size()},
                          {FORMAT, QStringLiteral(".pck")}};
        result.packs.append(base.filePath());
        QVariantMap packs_of_video;
        for (auto v = videos.cbegin(); v != videos.cend(); ++v) {
            const QString path = dir.filePath(v.value());
            packs_of_video.insert(v.key(), QVariantMap{{HASH, FileHash::md5_hex(path)}, {SIZE, QFileInfo(path).size()}});
            result.packs.append(path);
        }
        if (!packs_of_video.isEmpty()) entry.insert(VIDEO_PACKS, packs_of_video);
        // Both maps sort by key, which keeps result.packs in the order of the manifest.
        result.manifest.insert(it.key(), entry);
    }
    return result;
}
