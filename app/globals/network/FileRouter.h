#pragma once
// The HTTP server of the shared user files: GET and HEAD of
// FileRequestPath's paths, each file streamed by a FileResponse; every other
// request gets the plain refusal. No folder is ever listed.
#include <QAbstractHttpServer>

class FileRouter : public QAbstractHttpServer {
    Q_OBJECT
public:
    explicit FileRouter(const QString& root, QObject* parent = nullptr);
    const QString root;

protected:
    bool handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) override;
    void missingHandler(const QHttpServerRequest& request, QTcpSocket* socket) override;
};
