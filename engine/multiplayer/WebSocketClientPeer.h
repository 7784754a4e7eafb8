#pragma once
// A client's transport: one WebSocket to the server. The connection counts
// as made once the server's welcome has given this peer its id; a socket
// that closes before that is a failed attempt.
#include "engine/multiplayer/MultiplayerPeer.h"
#include <QUrl>

class QWebSocket;

class WebSocketClientPeer : public MultiplayerPeer {
    Q_OBJECT
public:
    explicit WebSocketClientPeer(QObject* parent = nullptr);
    ~WebSocketClientPeer() override;

    // Starts connecting to a "ws://host:port" address; false with
    // error_string() when the address cannot be used.
    bool connect_to(const QUrl& url);
    QString error_string() const { return _error; }
    bool is_connected() const { return _welcomed; }

    int unique_id() const override { return _id; }
    QList<int> peers() const override { return _peers; }
    void send_frame(int target, const QByteArray& frame, bool reliable) override;
    void close() override;

private:
    void shut_down();
    void on_binary(const QByteArray& frame);
    void on_closed();

    QWebSocket* _socket = nullptr;
    int _id = 0;
    bool _welcomed = false;
    bool _ended = false;
    QList<int> _peers;
    QString _error;
};
