/*
 * Takes TCP connections from _listener, tunes each one and hands it to _server for the WebSocket
 * handshake, then gives it an id and passes its decoded frames on as signals. A connection is
 * first listed in _handshaking and, once upgraded, in _clients and _order, which change together.
 * When there is no room, on_tcp_connection leaves the connection in _listener; on_gone,
 * forget_handshake and the _retry timer call it again later. shut_down takes everything apart, for
 * close and the destructor alike.
 */
#include "engine/multiplayer/WebSocketServerPeer.h"
#include "engine/multiplayer/WebSocketLink.h"
#include <QRandomGenerator>
#include <QTcpServer>
#include <QTcpSocket>
#include <QWebSocket>
#include <QTimer>
#include <QWebSocketServer>
#include <dirent.h>
#include <limits>
#include <sys/resource.h>

WebSocketServerPeer::WebSocketServerPeer(QObject* parent) : MultiplayerPeer(parent) {}

WebSocketServerPeer::~WebSocketServerPeer() { shut_down(); }

bool WebSocketServerPeer::listen(quint16 port) {
    _listener = new QTcpServer(this);
    // Connections beyond the one in hand wait in the kernel's queue, where
    // they hold none of this process's descriptors.
    _listener->setMaxPendingConnections(1);
    if (!_listener->listen(QHostAddress::Any, port)) {
        _error = _listener->errorString();
        delete _listener;
        _listener = nullptr;
        return false;
    }
    // This server never listens on a port itself; admit feeds it sockets through handleConnection.
    _server = new QWebSocketServer(QStringLiteral("Velmo"), QWebSocketServer::NonSecureMode, this);
    _retry = new QTimer(this);
    _retry->setSingleShot(true);
    connect(_retry, &QTimer::timeout, this, [this] {
        if (!_listener) return;
        // _retry also runs when the listener was not paused, where resuming changes nothing.
        // on_tcp_connection is called directly because a connection that is already pending raises
        // no second newConnection.
        _listener->resumeAccepting();
        on_tcp_connection();
    });
    connect(_listener, &QTcpServer::newConnection, this, &WebSocketServerPeer::on_tcp_connection);
    connect(_listener, &QTcpServer::acceptError, this, [this](QAbstractSocket::SocketError) {
        // Out of descriptors: the listener has paused itself; try again later.
        _accepting = false;
        _retry->start(250);
    });
    connect(_server, &QWebSocketServer::newConnection, this, &WebSocketServerPeer::on_new_connection);
    return true;
}

// Counts the entries of /proc/self/fd. With a limit of 1024 and 40 descriptors open there are 43
// entries: the 40, the directory's own, "." and "..". So open goes from -1 to 42, then to 40, and
// the result is 984. When the limit or the directory cannot be read the result is INT_MAX, which
// does not hold back accepting.
int WebSocketServerPeer::free_descriptors() {
    rlimit limit{};
    if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return std::numeric_limits<int>::max();
    DIR* dir = opendir("/proc/self/fd");
    if (!dir) return std::numeric_limits<int>::max();
    int open = -1;   // the directory's own descriptor
    while (readdir(dir)) ++open;
    closedir(dir);
    open -= 2;   // "." and ".."
    return int(qMin<rlim_t>(limit.rlim_cur, rlim_t(std::numeric_limits<int>::max()))) - open;
}

// Takes what the listener holds while there is room; otherwise leaves it
// there, which stops the listener until the next call takes it.
void WebSocketServerPeer::on_tcp_connection() {
    while (_listener && _listener->hasPendingConnections()) {
        // Cleared before the tests, so each early return below leaves it false.
        _accepting = false;
        if (_clients.size() >= MAX_PEERS) return;   // on_gone calls again
        if (free_descriptors() <= DESCRIPTOR_RESERVE) {
            _retry->start(250);
            return;
        }
        // give_up_a_place is tried only when the handshakes are at their cap. If it finds none old
        // enough, the retry comes after the time in which one can qualify.
        if (_handshaking.size() >= MAX_HANDSHAKES && !give_up_a_place()) {
            _retry->start(HANDSHAKE_PLACE_MS);
            return;
        }
        _accepting = true;
        admit(_listener->nextPendingConnection());
    }
    _accepting = true;
}

// Ends the connection that has waited longest with nothing for the server to
// read, once it has had HANDSHAKE_PLACE_MS; false when none qualifies.
bool WebSocketServerPeer::give_up_a_place() {
    for (qsizetype i = 0; i < _handshaking.size(); ++i) {
        const Handshake& h = _handshaking[i];
        // Entries are in order of arrival, so the first that passes is the oldest. At 24 ms a
        // silent connection is kept, at 25 ms it goes; an entry whose socket is already gone goes
        // at once.
        if (h.socket && (h.since.elapsed() < HANDSHAKE_PLACE_MS || h.socket->bytesAvailable() > 0)) continue;
        const QPointer<QTcpSocket> idle = _handshaking.takeAt(i).socket;
        if (idle) {
            idle->disconnect(this);
            idle->abort();
            idle->deleteLater();
        }
        return true;
    }
    return false;
}

void WebSocketServerPeer::admit(QTcpSocket* s) {
    if (!s) return;
    WebSocketLink::send_without_delay(s);
    s->setSocketOption(QAbstractSocket::ReceiveBufferSizeSocketOption, int(WebSocketLink::READ_CHUNK_BYTES));
    Handshake h{s, {}};
    h.since.start();
    _handshaking.append(h);
    // A child of the socket, so it dies with it. Its abort raises disconnected, which leads to
    // forget_handshake; on_new_connection finds the timer by its name.
    auto* deadline = new QTimer(s);
    deadline->setObjectName(QStringLiteral("HandshakeDeadline"));
    deadline->setSingleShot(true);
    connect(deadline, &QTimer::timeout, s, &QTcpSocket::abort);
    deadline->start(handshake_deadline_ms);
    connect(s, &QAbstractSocket::disconnected, this, [this, s] { forget_handshake(s); });
    // By the time destroyed is emitted the QPointer in the list is already null, so the entry is
    // found by that and not by the address.
    connect(s, &QObject::destroyed, this, [this] { forget_handshake(nullptr); });
    _server->handleConnection(s);
}

// A connection that ended before its handshake was done (null: one that is
// being destroyed).
void WebSocketServerPeer::forget_handshake(QTcpSocket* socket) {
    const qsizetype before = _handshaking.size();
    _handshaking.removeIf([socket](const Handshake& h) { return !h.socket || h.socket == socket; });
    if (_handshaking.size() == before) return;
    if (socket) socket->deleteLater();
    // Taken up after the current signal, which may come from the socket's own teardown.
    QMetaObject::invokeMethod(this, &WebSocketServerPeer::on_tcp_connection, Qt::QueuedConnection);
}

quint16 WebSocketServerPeer::port() const { return _listener ? _listener->serverPort() : 0; }

int WebSocketServerPeer::new_id() const {
    int id = 0;
    // Starting at 0 forces a first draw. The upper bound is exclusive, so ids run from 2 to
    // INT_MAX - 1, and 1 stays the server's own.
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
        // Its TCP socket (the one from the same remote port) is the WebSocket's now: no longer handshaking.
        for (qsizetype i = _handshaking.size() - 1; i >= 0; --i) {
            QTcpSocket* tcp = _handshaking[i].socket;
            if (tcp && (tcp->peerPort() != s->peerPort() || tcp->peerAddress() != s->peerAddress())) continue;
            if (tcp) {
                tcp->disconnect(this);
                // Left in place, the timer would abort the connection of a working remote once the
                // deadline had passed.
                delete tcp->findChild<QTimer*>(QStringLiteral("HandshakeDeadline"), Qt::FindDirectChildrenOnly);
            }
            _handshaking.removeAt(i);
        }
        // on_tcp_connection counts only finished clients, so more handshakes can complete than
        // there are places. With 15 clients and two finishing together, the first gets in and the
        // second is closed here.
        if (_clients.size() >= MAX_PEERS) {
            s->close(QWebSocketProtocol::CloseCodePolicyViolated, QStringLiteral("too many remotes"));
            s->deleteLater();
            continue;
        }
        WebSocketLink::configure(s);
        const int id = new_id();
        // Copied before the new id is appended: the Welcome lists only the others, and the
        // newcomer is not told of its own joining.
        const QList<int> existing = _order;
        _clients.insert(id, s);
        _order.append(id);
        connect(s, &QWebSocket::binaryMessageReceived, this, [this, id](const QByteArray& f) { on_binary(id, f); });
        connect(s, &QWebSocket::textMessageReceived, this, [id] { WebSocketLink::refuse_text(id); });
        connect(s, &QWebSocket::disconnected, this, [this, id] { on_gone(id); });
        // Sent before peer_connected is emitted, so the Welcome goes ahead of whatever a handler
        // sends to the new peer.
        send_to(id, WireMessage::control(WireMessage::Welcome, id, existing));
        for (int other : existing) send_to(other, WireMessage::control(WireMessage::PeerJoined, id));
        emit peer_connected(id);
    }
}

void WebSocketServerPeer::on_binary(int id, const QByteArray& frame) {
    if (!_clients.contains(id)) return;
    if (auto m = WebSocketLink::decode(id, frame, WireMessage::MAX_REMOTE_FRAME_ITEMS)) emit message_received(id, *m);
}

void WebSocketServerPeer::on_gone(int id) {
    // Taking the entry out makes a second call for the same id do nothing.
    QWebSocket* s = _clients.take(id);
    if (!s) return;
    _order.removeAll(id);
    s->deleteLater();
    for (int other : _order) send_to(other, WireMessage::control(WireMessage::PeerLeft, id));
    emit peer_disconnected(id);
    QMetaObject::invokeMethod(this, &WebSocketServerPeer::on_tcp_connection, Qt::QueuedConnection);
}

// A positive target is one client, 0 is all of them, and a negative one is all but that client.
// With clients 5 and 9, target 9 reaches 9, target 0 both, and target -5 only 9. An empty frame,
// which encode returns for a value it cannot write, is skipped.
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
    // The members are emptied and the sockets disconnected from this object before closing, so
    // on_gone does not run and no peer_disconnected is emitted. A queued on_tcp_connection that
    // runs later finds _listener null and takes nothing.
    const auto clients = _clients;
    _clients.clear();
    _order.clear();
    for (QWebSocket* s : clients) {
        s->disconnect(this);
        s->flush();   // what was just sent (a last call to leave) goes first
        s->close();
        s->deleteLater();
    }
    for (const Handshake& h : std::as_const(_handshaking))
        if (h.socket) {
            // Without this, abort would call forget_handshake, which removes entries from the list
            // being walked.
            h.socket->disconnect(this);
            h.socket->abort();
            h.socket->deleteLater();
        }
    _handshaking.clear();
    if (_retry) _retry->stop();
    delete _listener;
    _listener = nullptr;
    if (_server) {
        _server->disconnect(this);
        delete _server;
        _server = nullptr;
    }
}
