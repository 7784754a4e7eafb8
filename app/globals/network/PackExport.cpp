/*
 * Keeps a copy of the installed pack in the exports folder and returns its manifest record. A
 * fingerprint file beside the copy holds the size and time of the source and the time and MD5 of
 * the copy, so prepare() can tell whether to reuse the copy or make it again. An empty map means
 * there is nothing to offer.
 */
#include "app/globals/network/PackExport.h"
#include "app/globals/network/ManifestJson.h"
#include "engine/FileHash.h"
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

static const QLatin1String SOURCE_SIZE("source_size"), SOURCE_MODIFIED("source_modified"), EXPORT_MODIFIED("export_modified"),
    HASH("hash");

static qint64 msecs(const QFileInfo& info) { return info.lastModified().toMSecsSinceEpoch(); }

QString PackExport::copy(QIODevice& source, qint64 size, const QString& target) {
    QSaveFile out(target);
    if (!out.open(QIODevice::WriteOnly)) return {};
    QCryptographicHash md5(QCryptographicHash::Md5);
    QByteArray chunk;
    qint64 copied = 0;
    while (copied < size) {
        // Never asks for more than is left, so a source that grows meanwhile is still copied only
        // up to `size`.
        chunk.resize(qMin(CHUNK, size - copied));
        const qint64 n = source.read(chunk.data(), chunk.size());
        if (n <= 0) break;
        // Hashed while copying, which saves a second read of a large file.
        md5.addData(QByteArrayView(chunk.constData(), n));
        if (out.write(chunk.constData(), n) != n) break;
        copied += n;
    }
    // A short source, a failed write (a full disk) or a failed flush to disk:
    // the temporary file goes and the previous export stays.
    if (copied != size || !out.commit()) return {};
    return QString::fromLatin1(md5.result().toHex());
}

static QJsonObject read_fingerprint(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QJsonDocument::fromJson(f.readAll()).object();
}

static QVariantMap record(const QString& hash, const QString& version, qint64 size) {
    return {{QStringLiteral("hash"), hash},
            {QStringLiteral("version"), version},
            {QStringLiteral("size"), size},
            {QStringLiteral("file"), QStringLiteral("user://exports/") + QLatin1String(PackExport::EXPORT_NAME)}};
}

QVariantMap PackExport::prepare(const QString& installed_pack, const QString& exports_dir, const QString& app_version) {
    QDir().mkpath(exports_dir);
    const QString target = exports_dir + QLatin1Char('/') + QLatin1String(EXPORT_NAME);
    const QString fingerprint_path = exports_dir + QLatin1Char('/') + QLatin1String(FINGERPRINT_NAME);
    const QFileInfo source(installed_pack);
    if (installed_pack.isEmpty() || !source.isFile()) {
        QFile::remove(exports_dir + QLatin1Char('/') + QLatin1String(MAIN_VERSION_NAME));
        return {};
    }
    const QFileInfo existing(target);
    const QJsonObject fp = read_fingerprint(fingerprint_path);
    // A missing or unreadable fingerprint reads as -1, which equals no file size, and so leads to
    // a new copy.
    if (existing.isFile() && existing.size() == source.size() && fp.value(SOURCE_SIZE).toInteger(-1) == source.size() && fp.value(SOURCE_MODIFIED).toInteger(-1) == msecs(source)) {
        // The copy's own MD5 is kept too: a 2 GB pack is not read again at
        // every start unless the copy itself was touched.
        QString hash = fp.value(EXPORT_MODIFIED).toInteger(-1) == msecs(existing) ? fp.value(HASH).toString() : QString();
        // The copy's time differs from the recorded one, or no hash was kept, so the file itself
        // is read.
        if (hash.isEmpty()) hash = FileHash::md5_hex(target);
        return record(hash, app_version, existing.size());
    }
    QFile in(installed_pack);
    const QString hash = in.open(QIODevice::ReadOnly) ? copy(in, source.size(), target) : QString();
    if (hash.isEmpty()) {
        qWarning("%s", COPY_FAILED_TEXT);
        return {};
    }
    // Written only after the copy is in place. If this write fails after the source has changed,
    // the old fingerprint no longer matches it and the next call copies again. The target gets a
    // new QFileInfo because `existing` was read before the copy and may hold the old time.
    ManifestJson::write(fingerprint_path, QVariantMap{{SOURCE_SIZE, source.size()}, {SOURCE_MODIFIED, msecs(source)}, {EXPORT_MODIFIED, msecs(QFileInfo(target))}, {HASH, hash}});
    return record(hash, app_version, source.size());
}
