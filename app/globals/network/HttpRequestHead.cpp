/*
 * Reads the request line and header lines of an HTTP/1.x head out of a buffer that may still be
 * filling. The caller passes the bytes gathered so far again after each read, until the answer is
 * no longer Incomplete.
 */
#include "app/globals/network/HttpRequestHead.h"
#include <QList>

// Compares whole list elements, so "Keep-Alive, Upgrade" holds "keep-alive" but "closed" does not
// match "close".
static bool has_token(const QByteArray& value, const char* token) {
    for (const QByteArray& part : value.split(','))
        if (part.trimmed().compare(token, Qt::CaseInsensitive) == 0) return true;
    return false;
}

HttpRequestHead::Parse HttpRequestHead::parse(const QByteArray& data, qsizetype limit, HttpRequestHead& out) {
    const qsizetype end = data.left(limit).indexOf("\r\n\r\n");
    if (end < 0) return data.size() >= limit ? Parse::TooLarge : Parse::Incomplete;
    // Reached only once the blank line is there: Incomplete and TooLarge leave `out` as it was,
    // while Bad may leave it partly filled.
    out = {};
    // For "GET /a HTTP/1.1\r\n\r\n" the blank line is found at 15, so size is 19 and a following
    // request starts there.
    out.size = end + 4;
    const QList<QByteArray> lines = data.left(end).split('\n');
    const QList<QByteArray> request = lines.first().trimmed().split(' ');
    if (request.size() != 3 || request[0].isEmpty()) return Parse::Bad;
    out.method = request[0];
    const QByteArray& version = request[2];
    if (version != "HTTP/1.1" && version != "HTTP/1.0") return Parse::Bad;
    QByteArray target = request[1];
    // The absolute form a proxy-minded client may send: its path is the target.
    if (target.startsWith("http://")) {
        const qsizetype slash = target.indexOf('/', 7);
        target = slash < 0 ? QByteArray("/") : target.mid(slash);
    }
    if (!target.startsWith('/')) return Parse::Bad;
    const qsizetype query = target.indexOf('?');
    out.path = query < 0 ? target : target.left(query);

    bool close = version == "HTTP/1.0";
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0) return Parse::Bad;
        const QByteArray name = line.left(colon).trimmed().toLower();
        const QByteArray value = line.mid(colon + 1).trimmed();
        if (name == "content-length") out.has_body = out.has_body || value != "0";
        else if (name == "transfer-encoding") out.has_body = true;
        else if (name == "connection") close = has_token(value, "close") || (close && !has_token(value, "keep-alive"));
    }
    out.keep_alive = !close;
    return Parse::Complete;
}
