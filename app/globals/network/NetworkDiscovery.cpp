/*
 * Runs one UDP socket in one of two roles, sending announcements or receiving them, driven by
 * _process each frame. Starting either role replaces the socket; stop() closes it and turns the
 * frame calls off.
 */
#include "app/globals/network/NetworkDiscovery.h"
#include "app/globals/network/ServerAnnouncement.h"
#include <QNetworkDatagram>
#include <QUdpSocket>

NetworkDiscovery::NetworkDiscovery(const QString& broadcast_address, QQuickItem* parent)
    : Node(parent), broadcast_address(broadcast_address) {}

NetworkDiscovery::~NetworkDiscovery() = default;

// Entering the tree turns processing off, so a role has to be started after the node has been
// added.
void NetworkDiscovery::_enter_tree() { set_process(false); }
void NetworkDiscovery::_exit_tree() { stop(); }

void NetworkDiscovery::open_socket() {
    delete _socket;
    _socket = new QUdpSocket(this);
}

void NetworkDiscovery::start_listening() {
    open_socket();
    // Shared, so two remote programs on one machine both hear the simulators.
    if (!_socket->bind(QHostAddress::AnyIPv4, quint16(discovery_port), QUdpSocket::ShareAddress | QUdpSocket::ReuseAddressHint)) {
        qCritical("Discovery listen failed on port %d (err=%d)", discovery_port, int(_socket->error()));
        delete _socket;
        _socket = nullptr;
        return;
    }
    _listening = true;
    _broadcasting = false;
    set_process(true);
}

void NetworkDiscovery::start_broadcasting() {
    open_socket();
    // Zero makes the first announcement go out on the next frame instead of after a full interval.
    _countdown = 0.0;
    _broadcasting = true;
    _listening = false;
    set_process(true);
}

void NetworkDiscovery::stop() {
    delete _socket;
    _socket = nullptr;
    _listening = false;
    _broadcasting = false;
    set_process(false);
}

void NetworkDiscovery::_process(double delta) {
    if (_broadcasting) {
        _countdown -= delta;
        if (_countdown <= 0.0) {
            // Set anew rather than added to, so a stall of several intervals is followed by one
            // announcement, not a burst.
            _countdown = broadcast_interval;
            send_announcement();
        }
    }
    if (_listening) poll();
}

void NetworkDiscovery::send_announcement() {
    if (!_socket) return;
    // Filled from the fields each time, so a changed name or port is heard with the next
    // announcement.
    ServerAnnouncement a{server_name, server_port, http_port, app_version, thumbnail_path};
    _socket->writeDatagram(a.encode(), QHostAddress(broadcast_address), quint16(discovery_port));
}

void NetworkDiscovery::poll() {
    // Takes in all that has arrived since the last frame. The socket is tested on each turn
    // because a slot of server_found may call stop(), which deletes it.
    while (_socket && _socket->hasPendingDatagrams()) {
        const QNetworkDatagram d = _socket->receiveDatagram();
        const auto announced = ServerAnnouncement::decode(d.data());
        if (!announced) continue;
        QHostAddress sender = d.senderAddress();
        bool v4 = false;
        const QHostAddress plain(sender.toIPv4Address(&v4));
        emit server_found(ServerAnnouncement::server_info(*announced, (v4 ? plain : sender).toString(), server_port, http_port));
    }
}
