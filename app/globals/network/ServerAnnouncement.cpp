/*
 * Writes an announcement as JSON text and reads one back in two stages. encode() builds the bytes;
 * decode() refuses a whole datagram for a single bad field, and server_info() turns a decoded map
 * into a complete record, filling gaps with the listener's values. A missing field passes
 * decode(), so "{}" gives an empty map rather than nothing.
 */
#include "app/globals/network/ServerAnnouncement.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>

static QByteArray ascii_json_text(const QString& s) {
    QByteArray out = "\"";
    for (const QChar c : s) {
        const char16_t u = c.unicode();
        if (u == '"' || u == '\\') {
            out += '\\';
            out += char(u);
        } else if (u >= 0x20 && u < 0x7f) out += char(u);
        else out += "\\u" + QByteArray::number(u, 16).rightJustified(4, '0');
    }
    return out + '"';
}

// Both ports must be set first, as decode() refuses the default 0.
QByteArray ServerAnnouncement::encode() const {
    QByteArray out = "{\"name\":" + ascii_json_text(name);
    out += ",\"serverPort\":" + QByteArray::number(server_port);
    out += ",\"httpPort\":" + QByteArray::number(http_port);
    out += ",\"version\":" + ascii_json_text(version);
    if (!thumbnail_path.isEmpty()) out += ",\"thumbnailPath\":" + ascii_json_text(thumbnail_path);
    return out + '}';
}

static bool is_integer(const QJsonValue& v) {
    if (!v.isDouble()) return false;
    const double d = v.toDouble();
    // Up to 2^53 a double holds every whole number, so the later cast to qint64 is exact.
    return d == std::floor(d) && std::fabs(d) <= 9007199254740992.0;
}

static bool is_port(const QJsonValue& v) { return is_integer(v) && v.toDouble() >= 1 && v.toDouble() <= 65535; }

std::optional<QVariantMap> ServerAnnouncement::decode(const QByteArray& datagram) {
    if (datagram.size() > MAX_BYTES) return std::nullopt;
    // ASCII JSON text: raw control bytes inside strings are not JSON, however lenient the parser.
    for (const char c : datagram)
        if (uchar(c) >= 0x7f || (uchar(c) < 0x20 && c != '\t' && c != '\n' && c != '\r')) return std::nullopt;
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(datagram, &error);
    if (error.error != QJsonParseError::NoError || !doc.isObject()) return std::nullopt;
    const QJsonObject o = doc.object();
    // Fields with unknown names are checked too: one array, object, boolean or null at the top
    // level refuses the datagram.
    for (auto it = o.begin(); it != o.end(); ++it)
        if (!it.value().isString() && !is_integer(it.value())) return std::nullopt;
    for (const char* key : {"name", "version", "thumbnailPath"})
        if (o.contains(QLatin1String(key)) && !o.value(QLatin1String(key)).isString()) return std::nullopt;
    for (const char* key : {"serverPort", "httpPort"})
        if (o.contains(QLatin1String(key)) && !is_port(o.value(QLatin1String(key)))) return std::nullopt;
    QVariantMap out;
    for (auto it = o.begin(); it != o.end(); ++it)
        out.insert(it.key(), it.value().isString() ? QVariant(it.value().toString()) : QVariant(qint64(it.value().toDouble())));
    return out;
}

static int port_or(const QVariantMap& m, const char* key, int fallback) {
    bool ok = false;
    const double v = m.value(QLatin1String(key)).toDouble(&ok);
    // The range is tested here as well because server_info() takes any map. A missing value fails
    // the conversion and 70000 is out of range; both give the fallback, which is not checked
    // itself.
    return ok && v >= 1 && v <= 65535 && v == std::floor(v) ? int(v) : fallback;
}

QVariantMap ServerAnnouncement::server_info(const QVariantMap& announced, const QString& ip, int default_server_port, int default_http_port) {
    QVariantMap info{
        {QStringLiteral("name"), announced.value(QStringLiteral("name")).toString()},
        {QStringLiteral("serverPort"), port_or(announced, "serverPort", default_server_port)},
        {QStringLiteral("httpPort"), port_or(announced, "httpPort", default_http_port)},
        {QStringLiteral("version"), announced.value(QStringLiteral("version"), QStringLiteral("0.0.0")).toString()},
        {QStringLiteral("ip"), ip},
    };
    // A path that is blank after trimming leaves the key out altogether.
    const QString thumb = announced.value(QStringLiteral("thumbnailPath")).toString().trimmed();
    if (!thumb.isEmpty()) info.insert(QStringLiteral("thumbnailPath"), thumb);
    return info;
}
