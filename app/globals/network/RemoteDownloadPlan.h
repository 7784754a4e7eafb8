#pragma once
// What a remote downloads from a simulator, worked out from the simulator's
// three manifests and what the remote already holds. Pure: nothing here
// touches the disk, so the lobby hashes and deletes around it.
//
// Every name a manifest gives is checked before it becomes a path: module
// keys are plain file names, "format" is ".pck" (any letter case), a pack
// names its size or its hash, and user files are only the handful of shared
// files the simulator serves. An entry that fails is skipped with one
// warning; the rest of the plan stands, and a listed module's pack on the
// remote is never deleted for a fault of its entry.
#include <QList>
#include <QSet>
#include <QStringList>
#include <QVariantMap>

class RemoteDownloadPlan {
public:
    static constexpr const char* MAIN_PACK_FILE = "VelmoArcherySimulator.pck";
    static constexpr const char* MAIN_PACK_LABEL = "Core App";
    static constexpr const char* PACK_FORMAT = ".pck";
    static constexpr const char* VIDEO_INFIX = "_video_";
    static constexpr const char* VIDEO_RESOLUTION = "720p";

    // One file the manifests name.
    struct File {
        QString label;
        QString path;               // relative to the user data folder, "/" separated
        QStringList url_segments;   // below the simulator's "/files" route
        QString hash;               // expected MD5, lower-case hex; "" = unknown
        qint64 size = 0;            // expected bytes; 0 = unknown
        bool pack = false;          // mounted after the download
        bool always = false;        // fetched even when the MD5 matches (".json" user files)
        bool operator==(const File&) const = default;
    };

    // The manifests, checked.
    struct Manifests {
        QList<File> files;   // in download order
        QSet<QString> module_keys;   // every key listed, usable or not
        QSet<QString> user_paths;
        QStringList warnings;
    };

    // What the remote holds now.
    struct Local {
        QHash<QString, QString> md5;   // relative path -> MD5 of the existing file
        QStringList module_folder;     // names of the files in "modules"
        QSet<QString> mounted;         // relative paths of the packs mounted in this process
    };

    struct Plan {
        QList<File> downloads;
        QStringList deletions;   // relative paths that no manifest lists
        QStringList deferred;    // stale but mounted: left for the next start
    };

    static Manifests read_manifests(const QVariantMap& main_version, const QVariantMap& module_files, const QVariantList& user_files);
    static Plan plan(const Manifests& manifests, const Local& local);
    // The packs to mount once the downloads are in, main pack first.
    static QStringList mount_order(const Manifests& manifests);

    static bool needs_download(const File& file, const QHash<QString, QString>& md5);
    // A name with no folder part and nothing that could leave its folder.
    static bool is_plain_file_name(const QString& name);
    // One of the shared user files: "favorites.json", "shooters.json",
    // "settings.json", "stats/stats_YYYY-MM.json", "modules/Collection_<uuid>.json".
    static bool is_user_file_path(const QString& path);
    // The module key of a pack's file name ("deer_video_720p.pck" -> "deer").
    static QString module_key_of(const QString& file_name);
    // files_url followed by each segment, percent-encoded.
    static QString url(const QString& files_url, const QStringList& segments);
    // The record a download card takes ("label", "url", "path", "hash", "size"),
    // with the destination made absolute in user_dir.
    static QVariantMap download_info(const File& file, const QString& files_url, const QString& destination);
};
