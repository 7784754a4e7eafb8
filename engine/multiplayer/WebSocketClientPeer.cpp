/*
 * Carries a client's frames over one socket and turns the server's control frames into peer
 * signals. connect_to() opens the socket, on_binary() waits for the welcome, and from then on
 * keeps _peers current and passes other frames up. _welcomed opens sending and _ended closes
 * everything for good. The end comes either through on_closed(), which reports it, or through
 * shut_down(), which stays silent.
 */
#include "engine/multiplayer/WebSocketClientPeer.h"
#include "engine/multiplayer/RefusalLog.h"
#include "engine/multiplayer/WebSocketLink.h"
#include <QTcpSocket>
#include <QWebSocket>

WebSocketClientPeer::WebSocketClientPeer(QObject* parent) : MultiplayerPeer(parent) {}

WebSocketClientPeer::~WebSocketClientPeer() { shut_down(); }

bool WebSocketClientPeer::connect_to(const QUrl& url) {
    // QUrl gives port -1 when the address names none, so the port has to be written out.
    if (!url.isValid() || url.scheme() != QLatin1String("ws") || url.host().isEmpty() || url.port() < 1 || url.port() > 65535) {
        _error = QStringLiteral("invalid address %1").arg(url.toString());
        return false;
    }
    _socket = new QWebSocket(QString(), QWebSocketProtocol::VersionLatest, this);
    WebSocketLink::configure(_socket);
    connect(_socket, &QWebSocket::binaryMessageReceived, this, &WebSocketClientPeer::on_binary);
    connect(_socket, &QWebSocket::textMessageReceived, this, [] { WebSocketLink::refuse_text(1); });
    connect(_socket, &QWebSocket::disconnected, this, &WebSocketClientPeer::on_closed);
    connect(_socket, &QWebSocket::connected, this, [this] {
        WebSocketLink::send_without_delay(_socket->findChild<QTcpSocket*>());
    });
    connect(_socket, qOverload<QAbstractSocket::SocketError>(&QWebSocket::error), this, [this] {
        // A refused or unreachable address reports an error and no disconnection.
        if (!_welcomed) on_closed();
    });
    _socket->open(url);
    return true;
}

void WebSocketClientPeer::on_binary(const QByteArray& frame) {
    if (_ended) return;
    auto m = WebSocketLink::decode(1, frame);
    if (!m) return;
    if (!_welcomed) {
        if (m->kind != WireMessage::Welcome) {
            RefusalLog::warn(QStringLiteral("Dropped a frame from peer 1: it came before the welcome"));
            return;
        }
        _id = m->peer;
        // The server is put first in the list by hand, and the state is complete before any
        // signal, so handlers can already ask for peers and send.
        _peers = QList<int>{1} + m->peers;
        _welcomed = true;
        emit connection_succeeded();
        for (int p : m->peers) emit peer_connected(p);
        return;
    }
    switch (m->kind) {
    case WireMessage::Welcome:
        RefusalLog::warn(QStringLiteral("Dropped a frame from peer 1: a second welcome"));
        return;
    case WireMessage::PeerJoined:
        if (m->peer == _id || _peers.contains(m->peer)) return;
        _peers.append(m->peer);
        emit peer_connected(m->peer);
        return;
    case WireMessage::PeerLeft:
        // Losing the server is reported by on_closed() alone; an id that is not in the list is
        // ignored.
        if (m->peer == 1 || !_peers.removeAll(m->peer)) return;
        emit peer_disconnected(m->peer);
        return;
    default:
        emit message_received(1, *m);
    }
}

// One failure can arrive as both an error and a disconnection; _ended lets just the first be
// reported. _welcomed is saved before it is cleared, as it decides between a lost server and a
// failed attempt.
void WebSocketClientPeer::on_closed() {
    if (_ended) return;
    _ended = true;
    const bool was_connected = _welcomed;
    _welcomed = false;
    _peers.clear();
    if (was_connected) emit peer_disconnected(1);
    else emit connection_failed();
}

void WebSocketClientPeer::send_frame(int, const QByteArray& frame, bool reliable) {
    if (_welcomed && !_ended && !frame.isEmpty()) WebSocketLink::send(_socket, 1, frame, reliable);
}

void WebSocketClientPeer::close() { shut_down(); }

// Not virtual, so the destructor can call it.
void WebSocketClientPeer::shut_down() {
    _ended = true;
    _welcomed = false;
    _peers.clear();
    if (!_socket) return;
    // Disconnected first, so closing the socket does not come back through on_closed() and get
    // reported. Deletion is deferred because close() may be called from a handler running inside
    // one of the socket's own signals.
    _socket->disconnect(this);
    _socket->flush();
    _socket->close();
    _socket->deleteLater();
    _socket = nullptr;
}
