#pragma once
// The ".part" files a remote's downloads leave when the program is killed
// mid-download: removed from every folder a download writes into unless a
// file of the current plan owns them, so a pack the simulator no longer has
// never keeps its half-written copy on the tablet.
#include <QSet>
#include <QStringList>

namespace OrphanPartFiles {
// What a download writes to until the whole file is there and checked.
inline constexpr const char* PART_SUFFIX = ".part";
// The folders below the user data folder that downloads write into ("" is the folder itself).
inline const QStringList DOWNLOAD_FOLDERS{QString(), QStringLiteral("modules"), QStringLiteral("stats")};
// owned: destinations relative to user_dir ("modules/deer.pck"); gives the
// removed files, relative to user_dir.
QStringList remove(const QString& user_dir, const QSet<QString>& owned);
}
