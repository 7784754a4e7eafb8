#pragma once
// One HTTP/1.x request head as a client of the file server sends it: the
// method, the path of the target (percent-encoded as sent, without a query)
// and whether the connection is to stay open. Nothing of a body is ever
// taken: a head that announces one is marked so the server can refuse it.
#include <QByteArray>

struct HttpRequestHead {
    enum class Parse {
        Incomplete,   // the blank line has not come yet
        Complete,
        TooLarge,   // no blank line within the bound
        Bad,
    };
    QByteArray method;
    QByteArray path;
    bool keep_alive = true;
    bool has_body = false;
    // Bytes of the head, its blank line included.
    qsizetype size = 0;

    // Parses the head at the start of `data`, which may hold more (a
    // pipelined request); at most `limit` bytes are looked at.
    static Parse parse(const QByteArray& data, qsizetype limit, HttpRequestHead& out);
};
