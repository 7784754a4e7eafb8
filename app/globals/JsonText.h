#pragma once
// The text of a JSON user file read as the object or array its reader wants;
// what is not that is reported on the console with the file's name.
#include <QJsonArray>
#include <QJsonObject>
#include <QVariantMap>
#include <optional>

namespace JsonText {
// Nothing, after "Invalid JSON format (expected object): <path>", when text
// (null: not read) is not a JSON object.
std::optional<QVariantMap> object(const QByteArray& text, const QString& path);
// The same, kept as JSON for a reader that builds its own structures from it.
std::optional<QJsonObject> json_object(const QByteArray& text, const QString& path);
// An empty array, after "Invalid JSON format (expected array): <path>", when
// text (null: not read, no message) is not a JSON array.
QJsonArray array(const QByteArray& text, const QString& path);
}
