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
    static void configure(QWebSocket* socket);
    // Small frames go out at once instead of waiting for the previous one's
    // acknowledgement (calls would otherwise wait tens of milliseconds).
    static void send_without_delay(QAbstractSocket* socket);
    // False when the frame was dropped: unreliable under back-pressure, or
    // reliable with the peer so far behind that its connection was cut.
    static bool send(QWebSocket* socket, int peer, const QByteArray& frame, bool reliable);
    static std::optional<WireMessage> decode(int from, const QByteArray& frame);
    static void refuse_text(int from);
};
