/*
 * Builds the text of the answers and touches no socket or file; the caller sends the bytes and
 * adds the body.
 */
#include "app/globals/network/FileResponse.h"

QByteArray FileResponse::content_type(const QString& path) {
    const QString lower = path.toLower();
    if (lower.endsWith(QLatin1String(".json"))) return "application/json";
    if (lower.endsWith(QLatin1String(".jpg")) || lower.endsWith(QLatin1String(".jpeg"))) return "image/jpeg";
    if (lower.endsWith(QLatin1String(".apk"))) return "application/vnd.android.package-archive";
    return "application/octet-stream";
}

// HTTP/1.1 connections persist by default, so only closing needs a header.
static QByteArray connection_line(bool close) { return close ? QByteArray("Connection: close\r\n") : QByteArray(); }

// The length is the whole file's size even when the caller sends no body, as for HEAD.
QByteArray FileResponse::file_head(const QString& path, qint64 length, bool close) {
    return "HTTP/1.1 200 OK\r\nContent-Type: " + content_type(path) + "\r\nContent-Length: " + QByteArray::number(length) + "\r\n" +
           connection_line(close) + "\r\n";
}

QByteArray FileResponse::refusal(Status status, bool close) {
    QByteArray line;
    switch (status) {
    case BadRequest: line = "400 Bad Request"; break;
    case HeadTooLarge: line = "431 Request Header Fields Too Large"; break;
    // Any other status, Ok included, comes out as 404.
    default: line = "404 Not Found"; break;
    }
    // The zero length tells a client on a kept connection that the refusal ends here.
    return "HTTP/1.1 " + line + "\r\nContent-Length: 0\r\n" + connection_line(close) + "\r\n";
}
