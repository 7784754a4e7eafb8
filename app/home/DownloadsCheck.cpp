#include "app/home/DownloadsCheck.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <optional>

QString DownloadsCheck::field(const QVariant& entry, const char* key) {
    const QVariant v = entry.toMap().value(QLatin1String(key));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

static std::optional<QJsonObject> install_record(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll().trimmed());
    if (!doc.isObject()) return std::nullopt;
    return doc.object();
}

static QString stored(const QJsonObject& record, const char* key) {
    const QJsonValue v = record.value(QLatin1String(key));
    return v.isString() ? v.toString() : v.toVariant().toString();
}

bool DownloadsCheck::entry_needs_download(const QVariant& entry, const QString& modules_dir) {
    const QString file_name = field(entry, "fileName").trimmed();
    if (file_name.isEmpty()) return false;
    // Only plain names inside the folder are looked at.
    if (file_name.contains(QLatin1Char('/')) || file_name.contains(QLatin1Char('\\'))) return false;
    const QString pack = modules_dir + QLatin1Char('/') + file_name;
    if (!QFileInfo::exists(pack)) return true;
    const bool video = field(entry, "type").toLower() == QLatin1String("video");
    if (video) {
        const QString base = QString(file_name).remove(QStringLiteral(".pck"));
        for (const char* suffix : {"_video_720p.pck", "_video_1080p.pck"})
            if (!QFileInfo::exists(modules_dir + QLatin1Char('/') + base + QLatin1String(suffix))) return true;
    }
    const auto found = install_record(modules_dir + QLatin1Char('/') + QString(file_name).replace(QStringLiteral(".pck"), QStringLiteral(".version")));
    if (!found) return false;
    const QJsonObject& record = *found;
    const QString version = field(entry, "version").trimmed();
    if (!version.isEmpty() && version != stored(record, "version")) return true;
    QList<const char*> md5_keys{"md5"};
    if (video) md5_keys << "sdVideoMd5"
                        << "hdVideoMd5";
    for (const char* key : md5_keys) {
        const QString md5 = field(entry, key).toLower();
        if (!md5.isEmpty() && md5 != stored(record, key)) return true;
    }
    return false;
}

bool DownloadsCheck::downloads_available(const QVariantList& catalogue, const QString& modules_dir) {
    for (const QVariant& entry : catalogue)
        if (entry_needs_download(entry, modules_dir)) return true;
    return false;
}
