#include "app/globals/network/FileResponse.h"
#include <QSocketNotifier>
#include <QTcpSocket>
#ifdef Q_OS_LINUX
#include <cerrno>
#include <sys/sendfile.h>
#endif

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
    socket->write("HTTP/1.1 200 OK\r\nContent-Type: " + content_type(path) + "\r\nContent-Length: " + QByteArray::number(r->_left) + "\r\n\r\n");
    if (head_only || r->_left == 0) {
        delete r;
        return true;
    }
    r->start_body();
    return true;
}

void FileResponse::start_body() {
    // The headers must be on their way before the kernel appends the body.
    _socket->flush();
    if (_socket->bytesToWrite() == 0 && start_zero_copy()) return;
    connect(_socket, &QTcpSocket::bytesWritten, this, &FileResponse::fill);
    fill();
}

// The length promised can no longer be kept (the file shrank or failed under
// us): the client must see the answer end short.
void FileResponse::fail() {
    if (_writable) _writable->setEnabled(false);
    if (_socket) _socket->abort();
    deleteLater();
}

#ifdef Q_OS_LINUX
// One sendfile from the file at `offset`, which moves on by what was sent.
static ssize_t send_from_file(qintptr socket, int file, qint64& offset, qint64 count) {
    off_t at = off_t(offset);
    const ssize_t n = ::sendfile(int(socket), file, &at, size_t(count));
    offset = qint64(at);
    return n;
}
#endif

bool FileResponse::start_zero_copy() {
#ifdef Q_OS_LINUX
    _writable = new QSocketNotifier(_socket->socketDescriptor(), QSocketNotifier::Write, this);
    connect(_writable, &QSocketNotifier::activated, this, &FileResponse::send_zero_copy);
    connect(_socket, &QTcpSocket::disconnected, this, [this] {
        _writable->setEnabled(false);
        deleteLater();
    });
    const ssize_t n = send_from_file(_socket->socketDescriptor(), _file.handle(), _offset, qMin(_left, ZERO_COPY_BURST));
    if (n < 0 && (errno == EINVAL || errno == ENOSYS)) {   // not for this file system: read and write it ourselves
        delete _writable;
        _writable = nullptr;
        disconnect(_socket, &QTcpSocket::disconnected, this, nullptr);
        return false;
    }
    if (n > 0) _left -= n;
    send_zero_copy();
    return true;
#else
    return false;
#endif
}

void FileResponse::send_zero_copy() {
#ifdef Q_OS_LINUX
    qint64 burst = 0;
    while (_left > 0 && burst < ZERO_COPY_BURST && _socket) {
        const ssize_t n = send_from_file(_socket->socketDescriptor(), _file.handle(), _offset, qMin(_left, ZERO_COPY_BURST));
        if (n > 0) {
            _left -= n;
            burst += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return;   // the notifier wakes us when the socket takes more
        } else {
            fail();
            return;
        }
    }
    if (_left == 0) {
        _writable->setEnabled(false);
        deleteLater();
    }
#endif
}

void FileResponse::fill() {
    if (!_socket) return;
    while (_left > 0 && _socket->bytesToWrite() < HIGH_WATER) {
        _chunk.resize(qMin(CHUNK, _left));
        const qint64 n = _file.read(_chunk.data(), _chunk.size());
        if (n <= 0) {
            fail();
            return;
        }
        _socket->write(_chunk.constData(), n);
        _left -= n;
    }
    if (_left == 0) deleteLater();
}
