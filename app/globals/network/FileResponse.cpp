#include "app/globals/network/FileResponse.h"
#include <QTcpSocket>

FileResponse::FileResponse(QTcpSocket* socket, const QString& path) : QObject(socket), _socket(socket), _file(path) {}

QByteArray FileResponse::content_type(const QString& path) {
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".json"))) return "application/json";
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg"))) return "image/jpeg";
    if (lower.endsWith(QLatin1String(".apk"))) return "application/vnd.android.package-archive";
    return "application/octet-stream";
}

void FileResponse::refuse(QTcpSocket* socket) {
    socket->write("HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
}

bool FileResponse::send(QTcpSocket* socket, const QString& path, bool head_only) {
    auto* r = new FileResponse(socket, path);
    if (!r->_file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
        delete r;
        return false;
    }
    r->_left = r->_file.size();
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + content_type(path) + "\r\nContent-Length: " +
                  QByteArray::number(r->_left) + "\r\n\r\n");
    if (head_only || r->_left == 0) {
        delete r;
        return true;
    }
    connect(socket, &QTcpSocket::bytesWritten, r, &FileResponse::fill);
    r->fill();
    return true;
}

void FileResponse::fill() {
    if (!_socket) return;
    while (_left > 0 && _socket->bytesToWrite() < HIGH_WATER) {
        _chunk.resize(qMin(CHUNK, _left));
        const qint64 n = _file.read(_chunk.data(), _chunk.size());
        if (n <= 0) {
            // The file shrank or failed under us: the length promised can no
            // longer be kept, so the client must see the answer end short.
            _socket->abort();
            deleteLater();
            return;
        }
        _socket->write(_chunk.constData(), n);
        _left -= n;
    }
    if (_left == 0) deleteLater();
}
