#pragma once
// The answers of the file server: the status line and headers of a file
// sent whole, and the plain refusals, all without a body of their own.
#include <QByteArray>
#include <QString>

namespace FileResponse {
enum Status {
    Ok = 200,
    BadRequest = 400,
    NotFound = 404,
    HeadTooLarge = 431,
};
QByteArray content_type(const QString& path);
// The head of a file's answer; `close` tells the client the connection ends after it.
QByteArray file_head(const QString& path, qint64 length, bool close);
// A refusal: 404 for anything not served, 400 for a head that does not
// parse or carries a body, 431 for one past the bound.
QByteArray refusal(Status status, bool close);
}
