/*
 * Maps a request's URL to a shared file and hands it to FileResponse; a false return from
 * handleRequest leaves the request to missingHandler.
 */
#include "app/globals/network/FileRouter.h"
#include "app/globals/network/FileRequestPath.h"
#include "app/globals/network/FileResponse.h"
#include <QHttpServerRequest>
#include <QTcpSocket>

FileRouter::FileRouter(const QString& root_dir, QObject* parent) : QAbstractHttpServer(parent), root(root_dir) {}

bool FileRouter::handleRequest(const QHttpServerRequest& request, QTcpSocket* socket) {
    using Method = QHttpServerRequest::Method;
    const bool head = request.method() == Method::Head;
    if (!head && request.method() != Method::Get) return false;
    // Kept encoded because resolve decodes once itself: decoded twice, "%2565" would become "e"
    // instead of "%65".
    const QString file = FileRequestPath::resolve(request.url().path(QUrl::FullyEncoded).toUtf8(), root);
    return !file.isEmpty() && FileResponse::send(socket, file, head);
}

void FileRouter::missingHandler(const QHttpServerRequest&, QTcpSocket* socket) { FileResponse::refuse(socket); }
