#pragma once
// One client of the file server, on the server's own thread: reads one
// request head at a time into a bounded buffer, answers it whole, and reads
// the next only once that answer has left, so pipelined requests wait in the
// client's socket rather than in memory, and at most one file is open.
// A file up to SMALL_BODY leaves with its head in one write; a larger one
// goes from the file to the socket in the kernel (sendfile), its head held
// back (MSG_MORE) to travel with the first of it. Request bodies are never
// read: a request that announces one is refused and the connection closed.
#include "app/globals/network/FileServingLimits.h"
#include "app/globals/network/FileResponse.h"
#include <QByteArray>
#include <QString>

struct HttpRequestHead;

class FileConnection {
public:
    static constexpr qint64 SMALL_BODY = qint64{64} * 1024;
    // Sent per wake-up at most, so one fast client does not hold the others.
    static constexpr qint64 BURST = qint64{4} * 1024 * 1024;
    // Where the kernel cannot send from the file, it is read in pieces of this.
    static constexpr qint64 CHUNK = qint64{256} * 1024;
    // Answers per wake-up at most, so a client that pipelines without end
    // and reads as fast does not hold the others.
    static constexpr int ANSWERS_PER_WAKE = 32;

    FileConnection(int socket, const QString& root, const FileServingLimits& limits, qint64 now_ms);
    ~FileConnection();
    FileConnection(const FileConnection&) = delete;
    FileConnection& operator=(const FileConnection&) = delete;

    // Moves what the socket takes and gives now; false once the connection is over.
    bool pump(qint64 now_ms);
    // The last pump stopped at ANSWERS_PER_WAKE with more to do that the
    // socket may not wake it for.
    bool has_more() const { return _more; }
    bool wants_read() const { return _state != State::Sending; }
    bool wants_write() const { return _state == State::Sending; }
    // When it is to be closed unless something moves first.
    qint64 deadline() const;
    qint64 last_progress() const { return _progress; }
    bool holds_file() const { return _file >= 0; }

private:
    enum class State { Reading, Sending, Lingering };
    enum class Io { Done, Blocked, Over };
    void answer(const HttpRequestHead& head);
    void refuse(FileResponse::Status status, bool close);
    Io receive(qint64 now);
    Io send_some(qint64 now);
    Io drain(qint64 now);
    void finish_answer(qint64 now);
    void close_file();

    const int _socket;
    const QString& _root;
    const FileServingLimits& _limits;
    State _state = State::Reading;
    QByteArray _in;   // at most limits.head_bytes
    QByteArray _out;   // the head of the answer, a small body or a piece of a file
    qsizetype _out_sent = 0;
    int _file = -1;
    qint64 _offset = 0;
    qint64 _left = 0;
    bool _zero_copy = true;
    bool _close_after = false;
    bool _answered_any = false;
    bool _more = false;
    qint64 _since = 0;   // the start of the head being read, of the idle wait or of the lingering
    qint64 _progress = 0;
    qsizetype _drained = 0;
};
