#pragma once
// The scan of the installed module packs in the user folder "modules" for
// the module manifest that remotes download (ModuleFilesManifest). Runs on a
// worker thread: it touches files only.
//
// A base pack "<key>.<ext>" (ext "pck" in any letter case) is listed with
// its MD5, size, version (from "<key>.json" beside it) and the format
// ".pck", the one remotes accept, whatever the case of the file's name; its
// video packs "<key>_video_<resolution>.<ext>" under
// "video_packs". A video module (one with video packs, or whose definition
// in the program's resources says so) is listed only with both "720p" and
// "1080p"; a video pack without its base pack is never listed.
#include <QSet>
#include <QStringList>
#include <QVariantMap>

struct ModuleScanResult {
    QVariantMap manifest;
    // The listed packs' files, base pack then video packs, in manifest order.
    QStringList packs;
};

namespace ModuleScan {
inline constexpr const char* DEFAULT_VERSION = "0.0.0";
// `video_keys`: the module keys whose definition in the program's resources
// has the type "video" (any letter case), gathered on the main thread.
ModuleScanResult scan(const QString& modules_dir, const QSet<QString>& video_keys);
}
