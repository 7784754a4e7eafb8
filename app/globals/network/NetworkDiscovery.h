#pragma once
// Finds simulators on the local network: the simulator announces itself by
// UDP every broadcast_interval seconds; a remote listens and reports each
// announcement it hears, again and again (it keeps no list).
#include "engine/Node.h"

class QUdpSocket;

class NetworkDiscovery : public Node {
    Q_OBJECT
public:
    explicit NetworkDiscovery(const QString& broadcast_address = QStringLiteral("255.255.255.255"), QQuickItem* parent = nullptr);
    ~NetworkDiscovery() override;

    const QString broadcast_address;
    double broadcast_interval = 3.0;
    int discovery_port = 45555;
    QString server_name;
    int server_port = 45556;
    int http_port = 8080;
    QString app_version = QStringLiteral("0.0.0");
    QString thumbnail_path;

    void start_listening();
    void start_broadcasting();
    void stop();
    bool is_listening() const { return _listening; }
    bool is_broadcasting() const { return _broadcasting; }

    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

signals:
    // One accepted announcement, as a ServerInfo dictionary.
    void server_found(const QVariantMap& info);

private:
    void open_socket();
    void send_announcement();
    void poll();
    QUdpSocket* _socket = nullptr;
    double _countdown = 0.0;
    bool _listening = false;
    bool _broadcasting = false;
};
