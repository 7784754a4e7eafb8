#pragma once
// One file sent as the answer to a GET or HEAD on a client socket, never
// read whole: on Linux the kernel copies it from the file to the socket
// (sendfile) as the socket takes it; elsewhere, or where the file system
// cannot do that, the socket's own buffer is topped up from the file to at
// most HIGH_WATER bytes. So a multi-gigabyte pack costs a few megabytes
// however many clients fetch it. It belongs to the socket and goes with it;
// a client that leaves stops the transfer.
#include <QFile>
#include <QObject>
#include <QPointer>

class QSocketNotifier;
class QTcpSocket;

class FileResponse : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 CHUNK = qint64{256} * 1024;
    static constexpr qint64 HIGH_WATER = qint64{1024} * 1024;
    // Sent per wake-up at most, so the frame loop of the main thread goes on
    // while a fast client drains the socket as quickly as it is filled.
    static constexpr qint64 ZERO_COPY_BURST = qint64{32} * 1024 * 1024;

    // Starts answering; false (nothing sent) when the file cannot be opened.
    static bool send(QTcpSocket* socket, const QString& path, bool head_only);
    // The plain refusal: "404 Not Found" without a body.
    static void refuse(QTcpSocket* socket);
    static QByteArray content_type(const QString& path);

private:
    FileResponse(QTcpSocket* socket, const QString& path);
    void start_body();
    void fill();
    void fail();
    bool start_zero_copy();
    void send_zero_copy();
    QPointer<QTcpSocket> _socket;
    QFile _file;
    qint64 _left = 0;
    qint64 _offset = 0;
    QByteArray _chunk;
    QSocketNotifier* _writable = nullptr;
};
