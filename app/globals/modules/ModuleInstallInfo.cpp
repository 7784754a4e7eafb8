#include "app/globals/modules/ModuleInstallInfo.h"
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>

static QString text_of(const QVariantMap& entry, const char* key) {
    const QVariant v = entry.value(QLatin1String(key));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

bool ModuleInstallInfo::is_video(const QVariantMap& entry) { return text_of(entry, "type").toLower() == QLatin1String("video"); }

ModuleInstallInfo ModuleInstallInfo::from_entry(const QVariantMap& entry) {
    ModuleInstallInfo info;
    info.version = text_of(entry, "version").trimmed();
    info.md5 = text_of(entry, "md5").toLower();
    info.video = is_video(entry);
    if (info.video) {
        info.sd_video_md5 = text_of(entry, "sdVideoMd5").toLower();
        info.hd_video_md5 = text_of(entry, "hdVideoMd5").toLower();
    }
    return info;
}

static QString stored(const QJsonObject& o, const char* key) {
    const QJsonValue v = o.value(QLatin1String(key));
    return v.isString() ? v.toString() : v.toVariant().toString();
}

std::optional<ModuleInstallInfo> ModuleInstallInfo::read(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return std::nullopt;
    return parse(f.read(MAX_BYTES));
}

std::optional<ModuleInstallInfo> ModuleInstallInfo::parse(const QByteArray& bytes) {
    const QByteArray text = bytes.trimmed();
    if (text.isEmpty()) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (!doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    ModuleInstallInfo info;
    info.version = stored(o, "version");
    info.md5 = stored(o, "md5");
    info.video = o.contains(QLatin1String("sdVideoMd5")) || o.contains(QLatin1String("hdVideoMd5"));
    info.sd_video_md5 = stored(o, "sdVideoMd5");
    info.hd_video_md5 = stored(o, "hdVideoMd5");
    return info;
}

// One JSON string literal, escaped as the JSON writer escapes it.
static QByteArray json_string(const QString& s) {
    const QByteArray array = QJsonDocument(QJsonArray{s}).toJson(QJsonDocument::Compact);
    return array.mid(1, array.size() - 2);
}

QByteArray ModuleInstallInfo::to_json() const {
    QByteArray out = "{\"version\":" + json_string(version) + ",\"md5\":" + json_string(md5);
    if (video) out += ",\"sdVideoMd5\":" + json_string(sd_video_md5) + ",\"hdVideoMd5\":" + json_string(hd_video_md5);
    return out + '}';
}

bool ModuleInstallInfo::write(const QString& path) const {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    const QByteArray bytes = to_json();
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool ModuleInstallInfo::differs_from(const QVariantMap& entry) const {
    const QString v = text_of(entry, "version").trimmed();
    if (!v.isEmpty() && v != version) return true;
    const QString m = text_of(entry, "md5").toLower();
    if (!m.isEmpty() && m != md5) return true;
    if (!is_video(entry)) return false;
    const QString sd = text_of(entry, "sdVideoMd5").toLower();
    const QString hd = text_of(entry, "hdVideoMd5").toLower();
    return (!sd.isEmpty() && sd != sd_video_md5) || (!hd.isEmpty() && hd != hd_video_md5);
}

bool ModuleInstallInfo::packs_installed(const QString& base_path, bool video, bool with_1080p) {
    if (!QFileInfo::exists(base_path + QLatin1String(".pck"))) return false;
    if (!video) return true;
    return QFileInfo::exists(base_path + QLatin1String("_video_720p.pck")) && (!with_1080p || QFileInfo::exists(base_path + QLatin1String("_video_1080p.pck")));
}

bool ModuleInstallInfo::update_offered(const QString& path, const QVariantMap& entry) {
    const auto info = read(path);
    return info && info->differs_from(entry);
}
