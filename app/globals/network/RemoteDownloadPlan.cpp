/*
 * Turns three manifests into checked File records and compares them with what the remote holds.
 * read_manifests() comes first: it fills the file list, the key and path sets and the warnings,
 * with make_file() setting hash and size on each record. plan() then uses the sets to find what is
 * stale in "modules" and the list to find what to fetch, while mount_order() picks the packs from
 * that same list. Its order is therefore both the download and the mount order.
 */
#include "app/globals/network/RemoteDownloadPlan.h"
#include "app/globals/CollectionKeys.h"
#include <QRegularExpression>
#include <QUrl>

using File = RemoteDownloadPlan::File;

// A name from the network as a console may show it.
static QString printable(const QString& s) {
    QString out;
    // The name is cut to 80 UTF-16 units, then each control character becomes "?", so a line break
    // in it cannot start a new line of output.
    for (const QChar c : s.left(80)) out += (c.unicode() < 0x20 || c.unicode() == 0x7f) ? QChar(u'?') : c;
    return out;
}

// An empty name, one over 255 units or one with ".." anywhere fails, so "a..b" is refused too. The
// colon is refused along with both slashes because on Windows it follows a drive letter.
bool RemoteDownloadPlan::is_plain_file_name(const QString& name) {
    if (name.isEmpty() || name.size() > 255 || name.contains(QLatin1String(".."))) return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u == 0x7f || u == '/' || u == '\\' || u == ':') return false;
    }
    return true;
}

bool RemoteDownloadPlan::is_user_file_path(const QString& path) {
    static const QRegularExpression stats(QStringLiteral("^stats/stats_[0-9]{4}-[0-9]{2}\\.json$"));
    if (path == QLatin1String("favorites.json") || path == QLatin1String("shooters.json") || path == QLatin1String("settings.json"))
        return true;
    if (stats.match(path).hasMatch()) return true;
    const QString modules = QStringLiteral("modules/");
    if (!path.startsWith(modules) || !path.endsWith(QLatin1String(".json"))) return false;
    // Prefix and suffix cannot overlap, so chopped(5) has a whole ".json" to remove:
    // "modules/Collection_x.json" leaves "Collection_x" for the key check.
    return CollectionKeys::is_collection_key(path.mid(modules.size()).chopped(5));
}

QString RemoteDownloadPlan::module_key_of(const QString& file_name) {
    // Only the last dot counts: "deer.v2.pck" gives "deer.v2". A name whose only dot comes first
    // is kept whole.
    const int dot = file_name.lastIndexOf(QLatin1Char('.'));
    const QString base = dot > 0 ? file_name.left(dot) : file_name;
    const int video = base.indexOf(QLatin1String(VIDEO_INFIX));
    return video >= 0 ? base.left(video) : base;
}

QString RemoteDownloadPlan::url(const QString& files_url, const QStringList& segments) {
    QString out = files_url;
    // Encoding segment by segment also turns a "/" inside one into %2F, so each segment stays one
    // step of the path; "deer 2.pck" becomes "deer%202.pck".
    for (const QString& s : segments) out += QLatin1Char('/') + QString::fromLatin1(QUrl::toPercentEncoding(s));
    return out;
}

QVariantMap RemoteDownloadPlan::download_info(const File& file, const QString& files_url, const QString& destination) {
    return {{QStringLiteral("label"), file.label},
            {QStringLiteral("url"), url(files_url, file.url_segments)},
            {QStringLiteral("path"), destination},
            {QStringLiteral("hash"), file.hash},
            {QStringLiteral("size"), file.size}};
}

// An MD5 as the manifests give it: 32 hex digits, or "" for none.
static bool read_hash(const QVariantMap& entry, QString& out) {
    const QVariant v = entry.value(QStringLiteral("hash"));
    if (!v.isValid() || v.isNull()) {
        out.clear();
        return true;
    }
    if (v.typeId() != QMetaType::QString) return false;
    static const QRegularExpression hex(QStringLiteral("^[0-9a-fA-F]{32}$"));
    // Lower case here lets needs_download() use plain string equality; the MD5s in Local must be
    // lower case as well.
    out = v.toString().toLower();
    return out.isEmpty() || hex.match(out).hasMatch();
}

static bool read_size(const QVariantMap& entry, qint64& out) {
    const QVariant v = entry.value(QStringLiteral("size"));
    out = 0;
    if (!v.isValid() || v.isNull()) return true;
    bool ok = false;
    const double d = v.toDouble(&ok);
    // The limit lies below 2^53, up to which a double holds every whole number, so the cast loses
    // nothing. 1.5 and -1 are refused, while a missing or null size has already passed as 0.
    if (!ok || d < 0 || d > 9.0e15 || d != qint64(d)) return false;
    out = qint64(d);
    return true;
}

// A file entry with its hash and size, or a warning. A pack must name at
// least one of the two: nothing else would bound or check what is written.
static bool make_file(const QVariantMap& entry, File& f, const QString& what, QStringList& warnings) {
    if (!read_hash(entry, f.hash) || !read_size(entry, f.size)) {
        warnings.append(QStringLiteral("%1: unusable hash or size").arg(what));
        return false;
    }
    // Size 0 means unknown, so a pack entry that states 0 and gives no hash is refused as well.
    // User files may lack both.
    if (f.pack && f.size == 0 && f.hash.isEmpty()) {
        warnings.append(QStringLiteral("%1: neither size nor hash").arg(what));
        return false;
    }
    return true;
}

RemoteDownloadPlan::Manifests RemoteDownloadPlan::read_manifests(const QVariantMap& main_version, const QVariantMap& module_files,
                                                                 const QVariantList& user_files) {
    Manifests out;
    if (!main_version.isEmpty()) {
        File f{QLatin1String(MAIN_PACK_LABEL), QLatin1String(MAIN_PACK_FILE), {QStringLiteral("exports"), QLatin1String(MAIN_PACK_FILE)}, {}, 0, true, false};
        if (make_file(main_version, f, QLatin1String(MAIN_PACK_FILE), out.warnings)) out.files.append(f);
    }
    // A QVariantMap iterates in key order, so modules follow the main pack sorted by key, each
    // video pack right after its module's own pack.
    for (auto it = module_files.constBegin(); it != module_files.constEnd(); ++it) {
        const QString& key = it.key();
        // module_key_of() cuts a file name at "_video_", so plan() could never match a key holding
        // that text with its own pack.
        if (!is_plain_file_name(key) || key.contains(QLatin1String(VIDEO_INFIX))) {
            out.warnings.append(QStringLiteral("module %1: not a plain file name").arg(printable(key)));
            continue;
        }
        if (it.value().typeId() != QMetaType::QVariantMap) {
            out.warnings.append(QStringLiteral("module %1: entry is not an object").arg(printable(key)));
            continue;
        }
        // A listed module keeps the remote's copy even when its entry cannot be used.
        out.module_keys.insert(key);
        const QVariantMap entry = it.value().toMap();
        const QVariant format = entry.value(QStringLiteral("format"), QLatin1String(PACK_FORMAT));
        if (format.typeId() != QMetaType::QString || format.toString().compare(QLatin1String(PACK_FORMAT), Qt::CaseInsensitive) != 0) {
            out.warnings.append(QStringLiteral("module %1: format is not %2").arg(key, QLatin1String(PACK_FORMAT)));
            continue;
        }
        // Asked for by the simulator's name of the file, kept under the remote's.
        const QString name = key + QLatin1String(PACK_FORMAT);
        // With key "deer" and format ".PCK" the request asks for "modules/deer.PCK", and the file
        // is saved as "modules/deer.pck".
        File pack{key, QStringLiteral("modules/") + name, {QStringLiteral("modules"), key + format.toString()}, {}, 0, true, false};
        // An unusable module entry drops its video pack too, whereas an unusable video entry
        // further down leaves the module's pack in the list.
        if (!make_file(entry, pack, QStringLiteral("module ") + key, out.warnings)) continue;
        out.files.append(pack);
        const QVariantMap videos = entry.value(QStringLiteral("video_packs")).toMap();
        const QVariant video = videos.value(QLatin1String(VIDEO_RESOLUTION));
        if (video.typeId() != QMetaType::QVariantMap) continue;
        const QString video_name = key + QLatin1String(VIDEO_INFIX) + QLatin1String(VIDEO_RESOLUTION) + QLatin1String(PACK_FORMAT);
        File v{QStringLiteral("%1 (%2)").arg(key, QLatin1String(VIDEO_RESOLUTION)), QStringLiteral("modules/") + video_name, {QStringLiteral("modules"), video_name}, {}, 0, true, false};
        if (make_file(video.toMap(), v, QStringLiteral("module ") + key + QStringLiteral(" video"), out.warnings)) out.files.append(v);
    }
    for (const QVariant& e : user_files) {
        const QVariantMap entry = e.toMap();
        const QVariant p = entry.value(QStringLiteral("path"));
        if (e.typeId() != QMetaType::QVariantMap || p.typeId() != QMetaType::QString) {
            out.warnings.append(QStringLiteral("user file entry without a path"));
            continue;
        }
        const QString path = p.toString();
        if (path.isEmpty()) continue;
        if (!is_user_file_path(path)) {
            out.warnings.append(QStringLiteral("user file %1: not a shared user file").arg(printable(path)));
            continue;
        }
        File f{path, path, path.split(QLatin1Char('/')), {}, 0, false, path.endsWith(QLatin1String(".json"), Qt::CaseInsensitive)};
        if (!make_file(entry, f, QStringLiteral("user file ") + path, out.warnings)) continue;
        out.user_paths.insert(path);
        out.files.append(f);
    }
    return out;
}

// Without an expected hash there is nothing to compare, so the file is fetched every time. A path
// absent from md5 counts as a file not held.
bool RemoteDownloadPlan::needs_download(const File& file, const QHash<QString, QString>& md5) {
    if (file.hash.isEmpty()) return true;
    const auto it = md5.constFind(file.path);
    return it == md5.constEnd() || it.value() != file.hash;
}

// Files in "modules" that are neither collections nor packs are left alone. An empty module_keys
// makes every pack there stale, and an empty user_paths does the same for every collection.
RemoteDownloadPlan::Plan RemoteDownloadPlan::plan(const Manifests& manifests, const Local& local) {
    Plan out;
    for (const QString& name : local.module_folder) {
        const QString path = QStringLiteral("modules/") + name;
        if (name.startsWith(QLatin1String(CollectionKeys::COLLECTION_PREFIX)) && name.endsWith(QLatin1String(".json"))) {
            if (!manifests.user_paths.contains(path)) out.deletions.append(path);
            continue;
        }
        if (!name.endsWith(QLatin1String(PACK_FORMAT), Qt::CaseInsensitive)) continue;
        // "deer.pck" and "deer_video_720p.pck" both map to "deer", so both stay while that module
        // is listed, even if its entry names no video.
        if (manifests.module_keys.contains(module_key_of(name))) continue;
        (local.mounted.contains(path) ? out.deferred : out.deletions).append(path);
    }
    for (const File& f : manifests.files)
        if (f.always || needs_download(f, local.md5)) out.downloads.append(f);
    return out;
}

QStringList RemoteDownloadPlan::mount_order(const Manifests& manifests) {
    QStringList out;
    for (const File& f : manifests.files)
        if (f.pack) out.append(f.path);
    return out;
}
