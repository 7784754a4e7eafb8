#pragma once
// Compact JSON text of the manifests for remotes, with the keys of each
// record in the order remotes and people read them ("path", "hash",
// "version", "size", "format", "file", "video_packs"), any other key after
// those in name order. QJsonDocument would sort them all by name.
#include <QByteArray>
#include <QVariant>

namespace ManifestJson {
QByteArray compact(const QVariant& value);
// Writes the text whole through a temporary file; false when it could not.
bool write(const QString& path, const QVariant& value);
}
