/*
 * Limits what one WebSocket may bring in, sends or drops outgoing frames by how much is already
 * queued, and decodes incoming ones, logging each refusal; it keeps no state of its own.
 */
#include "engine/multiplayer/WebSocketLink.h"
#include "engine/multiplayer/MultiplayerPeer.h"
#include "engine/multiplayer/RefusalLog.h"
#include <QDebug>
#include <QTcpSocket>
#include <QWebSocket>

void WebSocketLink::configure(QWebSocket* socket) {
    socket->setMaxAllowedIncomingFrameSize(quint64(WireMessage::MAX_FRAME_BYTES));
    // A message can be split over several frames, so a limit on the frame alone would not bound
    // the message put together from them.
    socket->setMaxAllowedIncomingMessageSize(quint64(WireMessage::MAX_FRAME_BYTES));
}

void WebSocketLink::send_without_delay(QAbstractSocket* socket) {
    if (socket) socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
}

bool WebSocketLink::send(QWebSocket* socket, int peer, const QByteArray& frame, bool reliable) {
    const qint64 queued = socket->bytesToWrite();
    if (!reliable && queued > MultiplayerPeer::UNRELIABLE_QUEUED_BYTES) return false;
    // The frame itself counts along with the backlog, and unreliable frames are tested here too. A
    // total of exactly the maximum is still sent.
    if (queued + frame.size() > MultiplayerPeer::MAX_QUEUED_BYTES) {
        qWarning("Peer %d is not reading (%lld bytes queued): closing its connection", peer, queued);
        // Cut after the current call stack: the caller may be walking its peers.
        QMetaObject::invokeMethod(socket, &QWebSocket::abort, Qt::QueuedConnection);
        return false;
    }
    socket->sendBinaryMessage(frame);
    return true;
}

std::optional<WireMessage> WebSocketLink::decode(int from, const QByteArray& frame, qint64 max_items) {
    QString why;
    auto m = WireMessage::decode(frame, &why, max_items);
    if (!m) RefusalLog::warn(QStringLiteral("Dropped a frame from peer %1: %2").arg(from).arg(why));
    return m;
}

void WebSocketLink::refuse_text(int from) {
    RefusalLog::warn(QStringLiteral("Dropped a frame from peer %1: text frames are not part of the protocol").arg(from));
}
