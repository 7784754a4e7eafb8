#pragma once
// Whether the cloud catalogue offers modules or updates that the "modules"
// folder of the user data folder lacks: a pack that is not there (for a
// video module also either video pack), or an install record (".version"
// beside the pack) whose version or MD5s differ from the entry's. A record
// that is missing or cannot be read counts as current; an entry whose
// "fileName" is not one plain "<name>.pck" is passed over.
#include <QString>
#include <QVariantList>

namespace DownloadsCheck {
// An entry's field as text: "" when missing or without value.
QString field(const QVariant& entry, const char* key);
bool entry_needs_download(const QVariant& entry, const QString& modules_dir);
bool downloads_available(const QVariantList& catalogue, const QString& modules_dir);
}
