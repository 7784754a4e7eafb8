#include "engine/multiplayer/WebSocketServerPeer.h"
#include "engine/multiplayer/WebSocketLink.h"
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QWebSocketServer>
#include <limits>

WebSocketServerPeer::WebSocketServerPeer(QObject* parent) : MultiplayerPeer(parent) {}

WebSocketServerPeer::~WebSocketServerPeer() { shut_down(); }

bool WebSocketServerPeer::listen(quint16 port) {
    _listener = new QTcpServer(this);
    if (!_listener->listen(QHostAddress::Any, port)) {
        _error = _listener->errorString();
        delete _listener;
        _listener = nullptr;
        return false;
    }
    _server = new QWebSocketServer(QStringLiteral("Velmo"), QWebSocketServer::NonSecureMode, this);
    connect(_listener, &QTcpServer::newConnection, this, [this] {
        while (QTcpSocket* s = _listener->nextPendingConnection()) {
            WebSocketLink::send_without_delay(s);
            _server->handleConnection(s);
        }
    });
    connect(_server, &QWebSocketServer::newConnection, this, &WebSocketServerPeer::on_new_connection);
    return true;
}

quint16 WebSocketServerPeer::port() const { return _listener ? _listener->serverPort() : 0; }

int WebSocketServerPeer::new_id() const {
    int id = 0;
    while (id < 2 || _clients.contains(id))
        id = int(QRandomGenerator::global()->bounded(2u, quint32(std::numeric_limits<int>::max())));
    return id;
}

void WebSocketServerPeer::send_to(int id, const WireMessage& m) {
    if (QWebSocket* s = _clients.value(id)) WebSocketLink::send(s, id, m.encode(), true);
}

void WebSocketServerPeer::on_new_connection() {
    while (_server && _server->hasPendingConnections()) {
        QWebSocket* s = _server->nextPendingConnection();
        if (!s) break;
        s->setParent(this);
        WebSocketLink::configure(s);
        const int id = new_id();
        const QList<int> existing = _order;
        _clients.insert(id, s);
        _order.append(id);
        connect(s, &QWebSocket::binaryMessageReceived, this, [this, id](const QByteArray& f) { on_binary(id, f); });
        connect(s, &QWebSocket::textMessageReceived, this, [id] { WebSocketLink::refuse_text(id); });
        connect(s, &QWebSocket::disconnected, this, [this, id] { on_gone(id); });
        send_to(id, WireMessage::control(WireMessage::Welcome, id, existing));
        for (int other : existing) send_to(other, WireMessage::control(WireMessage::PeerJoined, id));
        emit peer_connected(id);
    }
}

void WebSocketServerPeer::on_binary(int id, const QByteArray& frame) {
    if (!_clients.contains(id)) return;
    auto m = WebSocketLink::decode(id, frame);
    if (!m) return;
    if (m->kind == WireMessage::Welcome || m->kind == WireMessage::PeerJoined || m->kind == WireMessage::PeerLeft) {
        qWarning("Dropped a frame from peer %d: only the server sends peer notices", id);
        return;
    }
    emit message_received(id, *m);
}

void WebSocketServerPeer::on_gone(int id) {
    QWebSocket* s = _clients.take(id);
    if (!s) return;
    _order.removeAll(id);
    s->deleteLater();
    for (int other : _order) send_to(other, WireMessage::control(WireMessage::PeerLeft, id));
    emit peer_disconnected(id);
}

void WebSocketServerPeer::send_frame(int target, const QByteArray& frame, bool reliable) {
    if (frame.isEmpty()) return;
    if (target > 0) {
        if (QWebSocket* s = _clients.value(target)) WebSocketLink::send(s, target, frame, reliable);
        return;
    }
    const QList<int> ids = _order;
    for (int id : ids) {
        if (target < 0 && id == -target) continue;
        if (QWebSocket* s = _clients.value(id)) WebSocketLink::send(s, id, frame, reliable);
    }
}

void WebSocketServerPeer::close() { shut_down(); }

// Not virtual, so the destructor can call it.
void WebSocketServerPeer::shut_down() {
    const auto clients = _clients;
    _clients.clear();
    _order.clear();
    for (QWebSocket* s : clients) {
        s->disconnect(this);
        s->flush();   // what was just sent (a last call to leave) goes first
        s->close();
        s->deleteLater();
    }
    delete _listener;
    _listener = nullptr;
    if (_server) {
        _server->disconnect(this);
        delete _server;
        _server = nullptr;
    }
}
