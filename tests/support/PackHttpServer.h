#pragma once
// A loopback HTTP/1.1 server for download tests and benchmarks, scripted per
// path and run on a thread of its own (so it keeps serving while a test or a
// benchmark holds the main thread, and a client in another process can use
// it too). Each route answers with a status and a body, from memory or
// streamed from a file, and can misbehave: a redirect, no Content-Length
// (the end is the close), chunked without a length, a truncated body (then
// the connection closes), a stall (some bytes, then silence with the
// connection held open), a corrupted byte (a wrong MD5), or a paced body
// (a trickle the test lets through with `allow`). Unknown paths answer 404.
// Every request's path is logged.
//
//     PackHttpServer http;
//     http.set_body("/m.pck", bytes);
//     PackHttpServer::Route r; r.status = 500; http.set("/bad.pck", r);
//     http.set_stalled("/slow.pck", bytes, 1000);
//     ... QStringLiteral("%1/m.pck").arg(http.base()) ...
//     QCOMPARE(http.count("/m.pck"), 1);
#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>

class QThread;
class PackHttpServerWorker;

class PackHttpServer {
public:
    enum class Framing { Length, Close, Chunked };
    struct Route {
        int status = 200;
        QByteArray body;
        QString file;   // streamed from this file instead of body when set
        Framing framing = Framing::Length;
        QString location;       // a Location header (for a redirect status)
        qint64 truncate_at = -1;   // send this many body bytes, then close
        qint64 stall_at = -1;      // send this many body bytes, then hold the connection silent
        bool corrupt = false;      // flip the first body byte
        bool paced = false;        // send no more body bytes than `allow` has let through
    };

    PackHttpServer();
    ~PackHttpServer();
    PackHttpServer(const PackHttpServer&) = delete;
    PackHttpServer& operator=(const PackHttpServer&) = delete;

    int port() const { return _port; }
    QString base() const;   // "http://127.0.0.1:<port>"
    QString url(const QString& path) const { return base() + path; }

    void set(const QString& path, const Route& route);
    void set_body(const QString& path, const QByteArray& body);
    // Sends the first `at` bytes of body, then holds the connection silent.
    void set_stalled(const QString& path, const QByteArray& body, qint64 at);
    void remove(const QString& path);
    // Lets each paced answer send up to `bytes` more of its body.
    void allow(qint64 bytes);
    qint64 allowance() const { return _allowance.load(); }
    // Body bytes all paced answers have written so far.
    qint64 paced_sent() const { return _paced_sent.load(); }
    // Every paced answer under way has written all that it is allowed.
    bool paced_settled() const;

    QStringList requests() const;
    int count(const QString& path) const;
    void clear_requests();

    // Internal: run by the worker.
    bool _route(const QString& path, Route* out) const;
    void _log(const QString& path);
    void _count_paced(qint64 bytes) { _paced_sent += bytes; }
    // A paced answer's state: held at this allowance, -1 while it may send, or gone.
    void _pace_state(const void* answer, qint64 held_at);
    void _pace_gone(const void* answer);

private:
    mutable QMutex _lock;
    QHash<QString, Route> _routes;
    QStringList _requests;
    std::atomic<qint64> _allowance{0};
    std::atomic<qint64> _paced_sent{0};
    QHash<const void*, qint64> _paced;
    int _port = 0;
    QThread* _thread = nullptr;
    PackHttpServerWorker* _worker = nullptr;
};
