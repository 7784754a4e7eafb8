#pragma once
// Which row and card type a module goes to on the Download tab of the
// Modules page, and the order of the registry's modules there.
#include <QMap>
#include <QStringList>
#include <QVariantMap>

namespace DownloadRows {

// The three rows, in the order their cards are gone through.
inline const QStringList ROWS{QStringLiteral("Video"), QStringLiteral("Photo"), QStringLiteral("Games")};

// "Video", "Photo", else "Games", by a record's or catalogue entry's "type" (any case).
QString row_for_type(const QString& type);
// "video", "photo", else "game".
QString card_type_for(const QString& type);
// The registry's keys by lower-cased name, collections left out.
QStringList local_keys(const QMap<QString, QVariantMap>& modules);

}   // namespace DownloadRows
