#pragma once
// The port settings of one edition, kept in "portSettings.json" in its user
// data folder, plus the app version and screenshot path that the simulator
// announces (not saved).
#include <QString>
#include <QVariantMap>

class NetworkConfig {
public:
    static constexpr const char* FILE_NAME = "portSettings.json";

    QString server_name = QStringLiteral("Velmo Archery Simulator");
    int discovery_port = 45555;
    int server_port = 45556;
    int http_port = 8080;
    bool discovery_enabled = true;
    QString last_server_ip;
    QString app_version = program_version();
    QString thumbnail_path;

    // Where load_settings and save_settings read and write.
    QString settings_path;

    // Merges the file when it holds a JSON object; otherwise keeps the fields.
    void load_settings();
    // Compact JSON, keys in the order of to_dict's documentation; false when not written.
    bool save_settings() const;
    // "serverName", "broadcastPort", "serverPort", "httpPort", "discoveryEnabled", "serverIP".
    QVariantMap to_dict() const;
    // Sets the fields of the keys present, converted to each field's type. A
    // port that is not a whole number from 1 to 65535 is ignored with a warning.
    void apply_dict(const QVariantMap& values);

    // The build's project version ("x.y.z"), compiled in.
    static QString program_version();
};
