#pragma once
// A transport under MultiplayerAPI: the WebSocket server (the authority,
// id 1), a WebSocket client, or the offline peer (an authority with nobody
// connected). A peer moves frames and reports peers coming and going; what
// the frames mean is the API's business.
#include "engine/multiplayer/WireMessage.h"
#include <QObject>

class MultiplayerPeer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    // Bytes waiting to go out to one peer beyond which reliable frames cut
    // that connection (it has stopped reading) and unreliable ones are dropped.
    static constexpr qint64 MAX_QUEUED_BYTES = qint64{32} * 1024 * 1024;
    static constexpr qint64 UNRELIABLE_QUEUED_BYTES = qint64{256} * 1024;

    virtual int unique_id() const = 0;
    bool is_server() const { return unique_id() == 1; }
    // Ids of the peers this one can address (a client: the server and the other clients).
    virtual QList<int> peers() const = 0;
    // Sends an encoded frame. Server: target a client id, 0 for every client,
    // -id for every client but that one. Client: always to the server.
    virtual void send_frame(int target, const QByteArray& frame, bool reliable) = 0;
    // Ends every connection without reporting it.
    virtual void close() {}

signals:
    void peer_connected(int id);
    // On a client, id 1 is the loss of the server.
    void peer_disconnected(int id);
    void connection_succeeded();
    void connection_failed();
    void message_received(int from, const WireMessage& message);
};

// Acts as the authority with nobody connected, so local calls keep working.
class OfflineMultiplayerPeer : public MultiplayerPeer {
    Q_OBJECT
public:
    using MultiplayerPeer::MultiplayerPeer;
    int unique_id() const override { return 1; }
    QList<int> peers() const override { return {}; }
    void send_frame(int, const QByteArray&, bool) override {}
};
