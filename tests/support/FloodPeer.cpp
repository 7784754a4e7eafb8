#include "FloodPeer.h"
#include <QCoreApplication>

FloodPeer::FloodPeer(Mode mode, int port, int count) {
    _process.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    _process.start(QStringLiteral("python3"), {QStringLiteral(VELMO_TEST_SOURCE_DIR "/tests/support/flood_peer.py"),
                                               mode == IdleConnections ? QStringLiteral("idle") : QStringLiteral("items"),
                                               QString::number(port), QString::number(count)});
    if (!_process.waitForStarted()) return;
    // A WebSocket flooder needs this process's server to answer its handshake meanwhile.
    while (_process.state() == QProcess::Running && !_process.canReadLine()) {
        QCoreApplication::processEvents();
        _process.waitForReadyRead(5);
    }
    _ready = _process.canReadLine() && _process.readLine().startsWith("ready");
}

FloodPeer::~FloodPeer() {
    // It holds the flood until its input closes.
    _process.closeWriteChannel();
    if (!_process.waitForFinished(3000)) _process.kill();
    _process.waitForFinished(1000);
}
