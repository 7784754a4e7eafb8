#pragma once
// What the server and the client do alike with one socket: the caps on what
// comes in and what waits to go out, and turning binary messages into
// decoded frames. A frame that does not decode is dropped with one warning;
// the connection stays up.
#include "engine/multiplayer/WireMessage.h"
#include <QString>

class QAbstractSocket;
class QWebSocket;

class WebSocketLink {
public:
    // The kernel's receive buffer of a remote's connection to the server: each
    // turn of the event loop takes about this much from one remote at most, so
    // a remote that pours frames in cannot hold the loop from the others.
    static constexpr qint64 READ_CHUNK_BYTES = qint64{16} * 1024;
    static void configure(QWebSocket* socket);
    // Small frames go out at once instead of waiting for the previous one's
    // acknowledgement (calls would otherwise wait tens of milliseconds).
    static void send_without_delay(QAbstractSocket* socket);
    // False when the frame was dropped: unreliable under back-pressure, or
    // reliable with the peer so far behind that its connection was cut.
    static bool send(QWebSocket* socket, int peer, const QByteArray& frame, bool reliable);
    static std::optional<WireMessage> decode(int from, const QByteArray& frame, qint64 max_items = WireMessage::MAX_FRAME_ITEMS);
    static void refuse_text(int from);
};
