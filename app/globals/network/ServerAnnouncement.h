#pragma once
// The simulator's UDP announcement: one JSON object in one datagram, written
// as ASCII (characters beyond it as \u escapes).
//   {"name": text, "serverPort": int, "httpPort": int, "version": text,
//    "thumbnailPath": text (only when not empty)}
#include <QByteArray>
#include <QVariantMap>
#include <optional>

class ServerAnnouncement {
public:
    static constexpr int MAX_BYTES = 1024;
    QString name;
    int server_port = 0;
    int http_port = 0;
    QString version;
    QString thumbnail_path;

    QByteArray encode() const;
    // The dictionary a datagram holds, or nothing unless it is one strict JSON
    // object of at most MAX_BYTES whose fields are texts and integers only,
    // with ports from 1 to 65535.
    static std::optional<QVariantMap> decode(const QByteArray& datagram);
    // What a listener reports (a ServerInfo): the announced values with the
    // listener's own ports standing in for missing or unusable ones.
    static QVariantMap server_info(const QVariantMap& announced, const QString& ip, int default_server_port, int default_http_port);
};
