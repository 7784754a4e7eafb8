#pragma once
// The ".version" record beside an installed module pack: the catalogue's
// version and MD5s at the last complete download (not MD5s computed from the
// packs). Written by hand, compact and in its fixed key order ("version",
// "md5", then for a video module "sdVideoMd5" and "hdVideoMd5"), since Qt's
// JSON writer sorts keys. With it, the one test of whether a module's packs
// are installed and whether its record offers an update, shared by the
// module card and the Home page's downloads check.
#include <QByteArray>
#include <QString>
#include <QVariantMap>
#include <optional>

struct ModuleInstallInfo {
    // A record is a few short texts; more than this is not one.
    static constexpr qint64 MAX_BYTES = qint64(64) * 1024;

    QString version;
    QString md5;
    bool video = false;
    QString sd_video_md5;
    QString hd_video_md5;

    // From a catalogue entry: "version" trimmed, the MD5s lower-cased.
    static ModuleInstallInfo from_entry(const QVariantMap& entry);
    // None when the file is missing, unreadable, blank or not one JSON object.
    // A key the file lacks reads as "".
    static std::optional<ModuleInstallInfo> read(const QString& path);
    static std::optional<ModuleInstallInfo> parse(const QByteArray& bytes);

    QByteArray to_json() const;
    // Atomic replace of the file; false when it could not be written.
    bool write(const QString& path) const;

    // Whether the entry offers something other than what this records: a
    // non-empty version or MD5 that differs (for a video entry also its two
    // video MD5s).
    bool differs_from(const QVariantMap& entry) const;

    // Whether the entry's "type" is "video" (in any case).
    static bool is_video(const QVariantMap& entry);
    // Whether a module's packs stand at `base_path` ("<folder>/<base>"):
    // "<base>.pck", for a video module also "<base>_video_720p.pck" and, when
    // `with_1080p` (the simulator plays it), "<base>_video_1080p.pck".
    static bool packs_installed(const QString& base_path, bool video, bool with_1080p);
    // Whether the record at `path` reads and differs from `entry`: an
    // installed module then offers an update.
    static bool update_offered(const QString& path, const QVariantMap& entry);
};
