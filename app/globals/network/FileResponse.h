#pragma once
// One file sent as the answer to a GET or HEAD on a client socket, from the
// file in bounded chunks: the socket's own buffer is topped up to at most
// HIGH_WATER bytes as the client takes them, so a multi-gigabyte pack costs
// a few megabytes however many clients fetch it. It belongs to the socket
// and goes with it; a client that leaves stops the transfer.
#include <QFile>
#include <QObject>
#include <QPointer>

class QTcpSocket;

class FileResponse : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 CHUNK = 256 * 1024;
    static constexpr qint64 HIGH_WATER = 1024 * 1024;

    // Starts answering; false (nothing sent) when the file cannot be opened.
    static bool send(QTcpSocket* socket, const QString& path, bool head_only);
    // The plain refusal: "404 Not Found" without a body.
    static void refuse(QTcpSocket* socket);
    static QByteArray content_type(const QString& path);

private:
    FileResponse(QTcpSocket* socket, const QString& path);
    void fill();
    QPointer<QTcpSocket> _socket;
    QFile _file;
    qint64 _left = 0;
    QByteArray _chunk;
};
