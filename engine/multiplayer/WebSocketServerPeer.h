#pragma once
// The authority's transport: a WebSocket server on one port. Each client
// gets a random positive id (never 1), is told its id and the peers already
// there, and the others hear that it joined or left.
//
// A range has a handful of tablets, so the server holds few connections and
// keeps what any one device can take small: a connection must finish its
// WebSocket handshake within a deadline, only so many may be handshaking at
// once (a new arrival takes the place of the one that has waited longest
// without sending anything),
// and while the remotes are at their cap or the process is short of file
// descriptors the server stops accepting, leaving new connections queued in
// the kernel, until a place or descriptors are free again.
#include "engine/multiplayer/MultiplayerPeer.h"
#include <QElapsedTimer>
#include <QHash>
#include <QList>
#include <QPointer>

class QTcpServer;
class QTcpSocket;
class QTimer;
class QWebSocket;
class QWebSocketServer;

class WebSocketServerPeer : public MultiplayerPeer {
    Q_OBJECT
public:
    // Eight tablets is a large range; twice that leaves room for a tablet
    // that reconnects before its old connection has timed out.
    static constexpr int MAX_PEERS = 16;
    // A handful of tablets joining at once, each in well under a second.
    static constexpr int MAX_HANDSHAKES = 16;
    static constexpr int HANDSHAKE_DEADLINE_MS = 5000;
    // A connection that has been handshaking this long with nothing sent may
    // give its place to a new arrival: a real remote sends its upgrade
    // request at once.
    static constexpr int HANDSHAKE_PLACE_MS = 25;
    // Descriptors the server never takes, so user files can always be written.
    static constexpr int DESCRIPTOR_RESERVE = 64;

    explicit WebSocketServerPeer(QObject* parent = nullptr);
    ~WebSocketServerPeer() override;

    // Listens on every interface; false with error_string() when the port is taken.
    bool listen(quint16 port);
    QString error_string() const { return _error; }
    quint16 port() const;

    int unique_id() const override { return 1; }
    QList<int> peers() const override { return _order; }
    void send_frame(int target, const QByteArray& frame, bool reliable) override;
    void close() override;

    // How long a new connection has for its handshake; tests shorten it.
    int handshake_deadline_ms = HANDSHAKE_DEADLINE_MS;
    int handshaking() const { return int(_handshaking.size()); }
    bool is_accepting() const { return _accepting; }
    // Descriptors this process may still open (soft limit less open ones).
    static int free_descriptors();

private:
    struct Handshake {
        QPointer<QTcpSocket> socket;
        QElapsedTimer since;
    };
    void shut_down();
    void on_tcp_connection();
    bool give_up_a_place();
    void admit(QTcpSocket* socket);
    void forget_handshake(QTcpSocket* socket);
    void on_new_connection();
    void on_binary(int id, const QByteArray& frame);
    void on_gone(int id);
    int new_id() const;
    void send_to(int id, const WireMessage& m);

    // The TCP side is ours, so each connection can be tuned before the
    // WebSocket server takes it over.
    QTcpServer* _listener = nullptr;
    QWebSocketServer* _server = nullptr;
    QHash<int, QWebSocket*> _clients;
    QList<int> _order;   // connection order
    QList<Handshake> _handshaking;   // oldest first
    bool _accepting = true;
    // Retries accepting while descriptors are short or a place is young.
    QTimer* _retry = nullptr;
    QString _error;
};
