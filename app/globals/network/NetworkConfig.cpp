/*
 * Moves the port settings between the fields and a JSON file by way of a variant map. Loading
 * merges through apply_dict, so a key that is missing or a port that is refused keeps the value
 * its field already has. Saving takes the values from to_dict and replaces the file whole. A new
 * setting needs its key in to_dict, in apply_dict and in the key list of save_settings.
 */
#include "app/globals/network/NetworkConfig.h"
#include "app/globals/SetAside.h"
#include <QDebug>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <cmath>

QString NetworkConfig::program_version() { return QStringLiteral(VELMO_APP_VERSION); }

void NetworkConfig::load_settings() {
    QFile f(settings_path);
    // No file, or one that cannot be opened, is no error: the fields stay as they are and nothing
    // is set aside.
    if (!f.exists() || !f.open(QIODevice::ReadOnly)) return;
    const QJsonDocument doc = QJsonDocument::fromJson(f.readAll());
    // Closed before the rename below, which Windows can refuse for an open file.
    f.close();
    if (doc.isObject()) {
        apply_dict(doc.object().toVariantMap());
        return;
    }
    // Kept beside itself before the defaults are saved over it.
    const QString aside = SetAside::rename(settings_path, SetAside::stamp(QDateTime::currentDateTimeUtc()));
    if (aside.isEmpty()) qWarning("Unreadable port settings %s could not be set aside", qUtf8Printable(settings_path));
    else qWarning("Unreadable port settings %s set aside as %s", qUtf8Printable(settings_path), qUtf8Printable(aside));
}

bool NetworkConfig::save_settings() const {
    // Written key by key: a JSON object of Qt would sort the keys.
    const QVariantMap d = to_dict();
    QByteArray text = "{";
    for (const char* key : {"serverName", "broadcastPort", "serverPort", "httpPort", "discoveryEnabled", "serverIP"}) {
        // The value is wrapped in an array to get valid JSON for a string, number or bool alike;
        // the brackets are cut off below. A key that to_dict lacks would be written as null.
        const QByteArray value = QJsonDocument(QJsonArray{QJsonValue::fromVariant(d.value(QLatin1String(key)))}).toJson(QJsonDocument::Compact);
        if (text.size() > 1) text += ',';
        text += '"' + QByteArray(key) + "\":" + value.mid(1, value.size() - 2);
    }
    text += '}';
    QSaveFile f(settings_path);
    if (!f.open(QIODevice::WriteOnly)) return false;
    f.write(text);
    return f.commit();
}

QVariantMap NetworkConfig::to_dict() const {
    return {
        {QStringLiteral("serverName"), server_name},
        {QStringLiteral("broadcastPort"), discovery_port},
        {QStringLiteral("serverPort"), server_port},
        {QStringLiteral("httpPort"), http_port},
        {QStringLiteral("discoveryEnabled"), discovery_enabled},
        {QStringLiteral("serverIP"), last_server_ip},
    };
}

static void apply_port(const QVariantMap& values, const char* key, int& field) {
    const auto it = values.constFind(QLatin1String(key));
    if (it == values.constEnd()) return;
    bool ok = false;
    // Read as a double so that a fraction shows: 8080.5 is refused here, whereas toInt would round
    // it to a valid port. Text such as "8080" converts and is accepted.
    const double v = it->toDouble(&ok);
    if (ok && v >= 1 && v <= 65535 && v == std::floor(v)) {
        field = int(v);
        return;
    }
    qWarning().noquote() << "Ignoring" << key << "outside 1..65535:" << it->toString();
}

void NetworkConfig::apply_dict(const QVariantMap& values) {
    if (values.contains(QStringLiteral("serverName"))) server_name = values.value(QStringLiteral("serverName")).toString();
    apply_port(values, "broadcastPort", discovery_port);
    apply_port(values, "serverPort", server_port);
    apply_port(values, "httpPort", http_port);
    if (values.contains(QStringLiteral("discoveryEnabled"))) discovery_enabled = values.value(QStringLiteral("discoveryEnabled")).toBool();
    if (values.contains(QStringLiteral("serverIP"))) last_server_ip = values.value(QStringLiteral("serverIP")).toString();
}
