#pragma once
#include <QObject>

class MultiplayerAPI;

// A transport under MultiplayerAPI: the WebSocket server, a client, or the
// offline peer (an authority with nobody connected).
class MultiplayerPeer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual int unique_id() const = 0;
    bool is_server() const { return unique_id() == 1; }
    virtual QList<int> peers() const = 0;
    // Sends an encoded frame to one peer (0 = all); servers relay.
    virtual void send_frame(int target, const QByteArray& frame, bool reliable) = 0;
    virtual void attach(MultiplayerAPI* api) { _api = api; }
protected:
    MultiplayerAPI* _api = nullptr;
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
