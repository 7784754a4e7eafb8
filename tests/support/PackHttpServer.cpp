#include "PackHttpServer.h"
#include <QFile>
#include <QMutexLocker>
#include <QPointer>
#include <QSemaphore>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>

// What a file answer keeps queued in the socket at most.
static constexpr qint64 STREAM_WINDOW = 4LL << 20;
// How often a paced answer looks for more allowance.
static constexpr int PACE_POLL_MSEC = 2;

// One connection: reads requests one after the other and answers each.
class PackHttpConnection : public QObject {
public:
    PackHttpConnection(PackHttpServer* owner, QTcpSocket* socket) : QObject(socket), _owner(owner), _socket(socket) {
        connect(socket, &QTcpSocket::readyRead, this, [this] { on_read(); });
        connect(socket, &QTcpSocket::bytesWritten, this, [this] { pump(); });
        connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    }
    ~PackHttpConnection() override { _owner->_pace_gone(this); }

private:
    void on_read() {
        if (_answering || _closing) return;   // pipelined requests wait for this answer
        _buffer += _socket->readAll();
        // Not HTTP (a TLS handshake, say): hang up, as a plain server would.
        if (!_buffer.isEmpty() && (_buffer.at(0) < 'A' || _buffer.at(0) > 'Z')) return _socket->abort();
        const int end = _buffer.indexOf("\r\n\r\n");
        if (end < 0) return;
        const QByteArray head = _buffer.left(end);
        _buffer.remove(0, end + 4);
        const QString path = QString::fromLatin1(head.split(' ').value(1));
        _owner->_log(path);
        PackHttpServer::Route r;
        if (!_owner->_route(path, &r)) {
            r.status = 404;
            r.body = "not found";
        }
        answer(r);
    }

    void answer(const PackHttpServer::Route& r) {
        _route = r;
        _sent = 0;
        _total = r.body.size();
        _file.reset();
        if (!r.file.isEmpty()) {
            _file = std::make_unique<QFile>(r.file);
            if (!_file->open(QIODevice::ReadOnly)) {
                _file.reset();
                _route.status = 500;
                _route.body = "cannot read";
                _total = _route.body.size();
            } else {
                _total = _file->size();
            }
        }
        QByteArray head = "HTTP/1.1 " + QByteArray::number(_route.status) + " Scripted\r\n";
        if (!_route.location.isEmpty()) head += "Location: " + _route.location.toUtf8() + "\r\n";
        switch (_route.framing) {
        case PackHttpServer::Framing::Length: head += "Content-Length: " + QByteArray::number(_total) + "\r\n"; break;
        case PackHttpServer::Framing::Close: head += "Connection: close\r\n"; break;
        case PackHttpServer::Framing::Chunked: head += "Transfer-Encoding: chunked\r\n"; break;
        }
        head += "Content-Type: application/octet-stream\r\n\r\n";
        _socket->write(head);
        _answering = true;
        _first = true;
        pump();
    }

    // The limit of body bytes this answer sends at all, with this allowance for a paced one.
    qint64 limit(qint64 allowance) const {
        qint64 n = _total;
        if (_route.truncate_at >= 0) n = qMin(n, _route.truncate_at);
        if (_route.stall_at >= 0) n = qMin(n, _route.stall_at);
        if (_route.paced) n = qMin(n, allowance);
        return n;
    }

    void pump() {
        if (!_answering) return;
        const qint64 allowance = _owner->allowance();
        const qint64 end = limit(allowance);
        while (_sent < end && _socket->bytesToWrite() < STREAM_WINDOW) {
            const qint64 want = qMin<qint64>(end - _sent, 1 << 20);
            QByteArray chunk = _file ? _file->read(want) : _route.body.mid(_sent, want);
            if (chunk.isEmpty()) break;
            if (_first && _route.corrupt) chunk[0] = char(chunk[0] ^ 0x5A);
            _first = false;
            _sent += chunk.size();
            if (_route.paced) _owner->_count_paced(chunk.size());
            if (_route.framing == PackHttpServer::Framing::Chunked)
                _socket->write(QByteArray::number(chunk.size(), 16) + "\r\n" + chunk + "\r\n");
            else
                _socket->write(chunk);
        }
        if (_route.paced) _owner->_pace_state(this, _sent < end ? -1 : allowance);
        if (_sent < end) return;
        if (_route.paced && _sent < _total) {
            if (!_polling) {
                _polling = true;
                QTimer::singleShot(PACE_POLL_MSEC, this, [this] {
                    _polling = false;
                    pump();
                });
            }
            return;
        }
        if (_route.stall_at >= 0 && _route.stall_at < _total) return;   // silent from here on
        if (_route.truncate_at >= 0 && _route.truncate_at < _total) return close_after_write();
        if (_route.framing == PackHttpServer::Framing::Chunked) _socket->write("0\r\n\r\n");
        _answering = false;
        _owner->_pace_gone(this);
        if (_route.framing == PackHttpServer::Framing::Close) return close_after_write();
        if (!_buffer.isEmpty() || _socket->bytesAvailable() > 0) on_read();
    }

    void close_after_write() {
        _answering = false;
        _closing = true;
        _socket->disconnectFromHost();
    }

    PackHttpServer* _owner;
    QTcpSocket* _socket;
    QByteArray _buffer;
    PackHttpServer::Route _route;
    std::unique_ptr<QFile> _file;
    qint64 _sent = 0;
    qint64 _total = 0;
    bool _answering = false;
    bool _closing = false;   // a request that comes in now would find the connection gone
    bool _first = true;
    bool _polling = false;   // a paced answer's look for more allowance is due
};

class PackHttpServerWorker : public QObject {
public:
    explicit PackHttpServerWorker(PackHttpServer* owner) : _owner(owner) {}
    int listen() {
        _server = new QTcpServer(this);
        if (!_server->listen(QHostAddress::LocalHost, 0)) return 0;
        connect(_server, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = _server->nextPendingConnection()) new PackHttpConnection(_owner, s);
        });
        return _server->serverPort();
    }

private:
    PackHttpServer* _owner;
    QTcpServer* _server = nullptr;
};

PackHttpServer::PackHttpServer() : _thread(new QThread) {
    _worker = new PackHttpServerWorker(this);
    _worker->moveToThread(_thread);
    _thread->start();
    QSemaphore ready;
    QMetaObject::invokeMethod(_worker, [this, &ready] {
        _port = _worker->listen();
        ready.release();
    });
    ready.acquire();
}

PackHttpServer::~PackHttpServer() {
    QMetaObject::invokeMethod(_worker, [this] { delete _worker; }, Qt::BlockingQueuedConnection);
    _thread->quit();
    _thread->wait();
    delete _thread;
}

QString PackHttpServer::base() const { return QStringLiteral("http://127.0.0.1:%1").arg(_port); }

void PackHttpServer::set(const QString& path, const Route& route) {
    QMutexLocker g(&_lock);
    _routes.insert(path, route);
}

void PackHttpServer::set_body(const QString& path, const QByteArray& body) {
    Route r;
    r.body = body;
    set(path, r);
}

void PackHttpServer::set_stalled(const QString& path, const QByteArray& body, qint64 at) {
    Route r;
    r.body = body;
    r.stall_at = at;
    set(path, r);
}

void PackHttpServer::allow(qint64 bytes) { _allowance += bytes; }

bool PackHttpServer::paced_settled() const {
    QMutexLocker g(&_lock);
    for (qint64 held_at : _paced)
        if (held_at != _allowance.load()) return false;
    return true;
}

void PackHttpServer::_pace_state(const void* answer, qint64 held_at) {
    QMutexLocker g(&_lock);
    _paced.insert(answer, held_at);
}

void PackHttpServer::_pace_gone(const void* answer) {
    QMutexLocker g(&_lock);
    _paced.remove(answer);
}

void PackHttpServer::remove(const QString& path) {
    QMutexLocker g(&_lock);
    _routes.remove(path);
}

QStringList PackHttpServer::requests() const {
    QMutexLocker g(&_lock);
    return _requests;
}

int PackHttpServer::count(const QString& path) const {
    QMutexLocker g(&_lock);
    return int(_requests.count(path));
}

void PackHttpServer::clear_requests() {
    QMutexLocker g(&_lock);
    _requests.clear();
}

bool PackHttpServer::_route(const QString& path, Route* out) const {
    QMutexLocker g(&_lock);
    const auto it = _routes.constFind(path);
    if (it == _routes.constEnd()) return false;
    *out = *it;
    return true;
}

void PackHttpServer::_log(const QString& path) {
    QMutexLocker g(&_lock);
    _requests.append(path);
}
