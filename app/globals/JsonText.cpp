#include "app/globals/JsonText.h"
#include <QJsonDocument>
#include <QJsonObject>

std::optional<QJsonObject> JsonText::json_object(const QByteArray& text, const QString& path) {
    if (text.isNull()) return std::nullopt;
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (!doc.isObject()) {
        qCritical("Invalid JSON format (expected object): %s", qUtf8Printable(path));
        return std::nullopt;
    }
    return doc.object();
}

std::optional<QVariantMap> JsonText::object(const QByteArray& text, const QString& path) {
    const std::optional<QJsonObject> o = json_object(text, path);
    if (!o) return std::nullopt;
    return o->toVariantMap();
}

QJsonArray JsonText::array(const QByteArray& text, const QString& path) {
    if (text.isNull()) return {};
    const QJsonDocument doc = QJsonDocument::fromJson(text);
    if (!doc.isArray()) {
        qCritical("Invalid JSON format (expected array): %s", qUtf8Printable(path));
        return {};
    }
    return doc.array();
}
