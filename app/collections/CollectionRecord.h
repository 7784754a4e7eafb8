#pragma once
// The collection file: one JSON object in the user folder "modules", named
// by the collection's key ("Collection_" and a version 4 UUID) and ".json".
// Its keys are written in a fixed order, which Qt's JSON writer (it sorts
// keys) would not keep, so the text is put together here.
#include <QByteArray>
#include <QString>
#include <QVariantList>
#include <QVariantMap>

class Files;

namespace CollectionRecord {

struct Fields {
    QString name;          // trimmed, never empty
    QString description;   // trimmed
    QString cover;
    QString thumbnail;
    QVariantList scenes;   // scene_entry() records, in ticking order
};

// A UUID of version 4 (RFC 4122) from 16 random bytes: the version nibble
// and the variant bits are set, the rest kept.
QString uuid_v4_from_bytes(const QByteArray& bytes);
// From the platform's cryptographic random source.
QString new_uuid_v4();
QString new_key();

// A scene as the file stores it: exactly "cover", "thumbnail", "file" and
// "name", each as text, "" where the scene lacks it.
QVariantMap scene_entry(const QVariantMap& scene);

// The record as the registry holds it (integers stay integers).
QVariantMap record(const Fields& fields);
// The file's text.
QByteArray json(const Fields& fields);

// The user path of a collection's file.
QString file_path(const QString& key);
// Writes the file atomically; false, after the console error, when it
// could not be written. On the simulator the shared-files list follows.
bool write(Files* files, const QString& key, const QByteArray& text);

}   // namespace CollectionRecord
