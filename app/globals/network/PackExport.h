#pragma once
// The copy of the program's installed pack that remotes download
// ("exports/VelmoArcherySimulator.pck") and its MainVersionRecord. Runs on a
// worker thread: it touches files only.
//
// A copy is made beside the export and renamed over it once every byte is
// in, so a failed copy leaves the previous export. A fingerprint of the
// installed pack it was made from (size, modification time) and of the copy
// (its modification time and MD5) is kept beside it; an export is reused
// only when the installed pack still matches it, so a newer and equally an
// older (rolled back) install is exported again.
#include <QIODevice>
#include <QVariantMap>

namespace PackExport {
inline constexpr const char* EXPORT_NAME = "VelmoArcherySimulator.pck";
inline constexpr const char* FINGERPRINT_NAME = "VelmoArcherySimulator.pck.source";
inline constexpr const char* MAIN_VERSION_NAME = "mainVersion.json";
inline constexpr const char* COPY_FAILED_TEXT = "Failed to copy installed PCK to exports";
inline constexpr qint64 CHUNK = 1048576;

// The record of the export of `installed_pack` in `exports_dir` (made if
// missing), or an empty one: no installed pack (then a stale
// "mainVersion.json" goes too, it described a pack no longer there) or a
// failed copy (with the warning above).
QVariantMap prepare(const QString& installed_pack, const QString& exports_dir, const QString& app_version);

// Copies `size` bytes of `source` to `target` through a temporary file in
// its folder; gives the MD5 of what was written, or "" when the copy failed
// and `target` is as it was.
QString copy(QIODevice& source, qint64 size, const QString& target);
}
