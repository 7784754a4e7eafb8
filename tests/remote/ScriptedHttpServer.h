#pragma once
// A loopback HTTP server whose answers a test scripts per path: a status, a
// body, with or without Content-Length, and ways to misbehave: hold the
// connection open after the body, stop after some bytes (stall), close after
// some bytes, send a body that never ends, or hold the whole answer until the
// test releases it.
#include <QHash>
#include <QJsonDocument>
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class ScriptedHttpServer {
public:
    struct Answer {
        int status = 200;
        QByteArray body;
        bool send_length = true;
        bool keep_open = false;   // after the body (or the cut), keep the connection
        qint64 cut_at = -1;       // send only this many body bytes
        bool close_at_cut = false;
        bool held = false;   // answer only when released
        bool endless = false;   // after the head (and no length), the body's bytes again and again
    };

    ScriptedHttpServer() {
        _server.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&_server, &QTcpServer::newConnection, &_server, [this] {
            while (QTcpSocket* s = _server.nextPendingConnection()) {
                ++_open;
                _max_open = qMax(_max_open, _open);
                QObject::connect(s, &QTcpSocket::disconnected, s, [this, s] {
                    --_open;
                    _held.removeAll(s);
                    s->deleteLater();
                });
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] { on_request(s); });
            }
        });
    }
    ~ScriptedHttpServer() {
        for (QTcpSocket* s : _server.findChildren<QTcpSocket*>()) QObject::disconnect(s, nullptr, nullptr, nullptr);
    }
    int port() const { return _server.serverPort(); }
    QString base() const { return QStringLiteral("http://127.0.0.1:%1").arg(port()); }
    void set(const QString& path, const Answer& a) { _answers.insert(path, a); }
    void set(const QString& path, int status, const QByteArray& body) {
        Answer a;
        a.status = status;
        a.body = body;
        set(path, a);
    }
    // The three manifests of a simulator, as JSON under "/files/exports/".
    void set_manifests(const QVariantMap& main_version, const QVariantMap& module_files, const QVariantList& user_files) {
        const auto json = [](const QVariant& v) { return QJsonDocument::fromVariant(v).toJson(QJsonDocument::Compact); };
        set(QStringLiteral("/files/exports/mainVersion.json"), 200, json(main_version));
        set(QStringLiteral("/files/exports/moduleVersions.json"), 200, json(module_files));
        set(QStringLiteral("/files/exports/userFiles.json"), 200, json(user_files));
    }
    QStringList requests() const { return _requests; }
    int open_connections() const { return _open; }
    int max_open_connections() const { return _max_open; }
    int held_count() const { return int(_held.size()); }
    qint64 endless_bytes_sent() const { return _endless_sent; }
    // Answers the oldest held request.
    void release_one() {
        if (_held.isEmpty()) return;
        QPointer<QTcpSocket> s = _held.takeFirst();
        if (s) answer(s, _held_answers.take(s.data()));
    }
    void release_all() {
        while (!_held.isEmpty()) release_one();
    }

private:
    void on_request(QTcpSocket* s) {
        QByteArray& buf = _buffers[s];
        buf += s->readAll();
        if (!buf.contains("\r\n\r\n")) return;
        const QString path = QString::fromLatin1(buf.split(' ').value(1));
        buf.clear();
        _requests.append(path);
        Answer a;
        if (_answers.contains(path)) a = _answers.value(path);
        else {
            a.status = 404;
            a.body = "not found";
        }
        if (a.held) {
            _held.append(s);
            _held_answers.insert(s, a);
            return;
        }
        answer(s, a);
    }
    void answer(QTcpSocket* s, const Answer& a) {
        if (a.endless) return answer_endless(s, a.status, a.body.isEmpty() ? QByteArray(65536, 'e') : a.body);
        QByteArray head = "HTTP/1.1 " + QByteArray::number(a.status) + " X\r\n";
        if (a.send_length) head += "Content-Length: " + QByteArray::number(a.body.size()) + "\r\n";
        if (!a.send_length && !a.keep_open && a.cut_at < 0) head += "Connection: close\r\n";
        head += "\r\n";
        s->write(head);
        const QByteArray body = a.cut_at >= 0 ? a.body.left(a.cut_at) : a.body;
        s->write(body);
        s->flush();
        const bool cut = a.cut_at >= 0;
        if ((cut && a.close_at_cut) || (!cut && !a.keep_open && !a.send_length)) s->disconnectFromHost();
    }
    // Keeps about 1 MiB queued until the client goes.
    void answer_endless(QTcpSocket* s, int status, const QByteArray& chunk) {
        s->write("HTTP/1.1 " + QByteArray::number(status) + " X\r\nConnection: close\r\n\r\n");
        const auto more = [this, s, chunk] {
            while (s->state() == QAbstractSocket::ConnectedState && s->bytesToWrite() < (1 << 20)) {
                s->write(chunk);
                _endless_sent += chunk.size();
            }
        };
        QObject::connect(s, &QTcpSocket::bytesWritten, s, more);
        more();
    }
    QTcpServer _server;
    QHash<QString, Answer> _answers;
    QHash<QTcpSocket*, QByteArray> _buffers;
    QList<QPointer<QTcpSocket>> _held;
    QHash<QTcpSocket*, Answer> _held_answers;
    QStringList _requests;
    int _open = 0;
    int _max_open = 0;
    qint64 _endless_sent = 0;
};
