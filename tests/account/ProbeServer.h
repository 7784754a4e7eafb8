/*
 * Listens on a free loopback port and gives each connection one 204 answer, at once or on
 * release(), then closes it.
 */
#pragma once
// The internet probe on loopback: answers 204 (online) to each request, or
// holds the requests until release() when the test wants the check pending.
#include <QList>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>

class ProbeServer : public QTcpServer {
public:
    explicit ProbeServer(bool hold = false) : _hold(hold) {
        listen(QHostAddress::LocalHost);
        connect(this, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket* s = nextPendingConnection()) {
                connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // The seen property limits a connection to one counted request, even if more
                    // data arrives while its answer is held.
                    if (!s->readAll().contains("\r\n\r\n") || s->property("seen").toBool()) return;
                    s->setProperty("seen", true);
                    ++requests;
                    if (_hold) _held.append(s);
                    else answer(s);
                });
            }
        });
    }
    void release() {
        _hold = false;
        // The list is emptied before answering, so a second release() finds nothing to repeat.
        // Sockets deleted while held have become null and are skipped.
        for (const QPointer<QTcpSocket>& s : std::exchange(_held, {}))
            if (s) answer(s);
    }
    QString url() const { return QStringLiteral("http://127.0.0.1:%1/generate_204").arg(serverPort()); }
    int requests = 0;

private:
    static void answer(QTcpSocket* s) {
        s->write("HTTP/1.1 204 No Content\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
        s->disconnectFromHost();
    }
    bool _hold;
    QList<QPointer<QTcpSocket>> _held;
};
