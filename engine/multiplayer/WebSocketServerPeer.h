#pragma once
// The authority's transport: a WebSocket server on one port. Each client
// gets a random positive id (never 1), is told its id and the peers already
// there, and the others hear that it joined or left.
#include "engine/multiplayer/MultiplayerPeer.h"
#include <QHash>

class QTcpServer;
class QWebSocket;
class QWebSocketServer;

class WebSocketServerPeer : public MultiplayerPeer {
    Q_OBJECT
public:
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

private:
    void shut_down();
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
    QString _error;
};
