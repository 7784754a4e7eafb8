#pragma once
// A misbehaving device on the range's network, in a process of its own
// (flood_peer.py beside this file): idle TCP connections that never finish
// a handshake, or a WebSocket client pouring in frames of tiny CBOR items.
// The flood stands once the constructor returns with ready() true, and ends
// with the object.
#include <QProcess>

class FloodPeer {
public:
    enum Mode { IdleConnections,
                TinyItemFrames };
    // `count`: connections to open, or items in each frame.
    FloodPeer(Mode mode, int port, int count);
    ~FloodPeer();
    bool ready() const { return _ready; }

private:
    QProcess _process;
    bool _ready = false;
};
