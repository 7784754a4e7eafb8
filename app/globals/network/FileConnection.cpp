/*
 * Runs one client's socket as a state machine that pump drives until nothing more can move. In
 * Reading, bytes are received and parsed; answer or refuse then fills _out and switches to
 * Sending, send_some empties it and the open file, and finish_answer returns to Reading or, when
 * the connection is to end, moves on to Lingering. The socket steps report Done to be called
 * again, Blocked to wait for the next wake-up, or Over, after which the owner has to destroy the
 * object.
 */
#include "app/globals/network/FileConnection.h"
#include "app/globals/network/FileRequestPath.h"
#include "app/globals/network/HttpRequestHead.h"
#include <QFile>
#include <cerrno>
#include <fcntl.h>
#include <sys/sendfile.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

// Takes over the socket, which the destructor closes, but keeps root and limits by reference, so
// both must outlive the connection.
FileConnection::FileConnection(int socket, const QString& root, const FileServingLimits& limits, qint64 now_ms)
    : _socket(socket), _root(root), _limits(limits), _since(now_ms), _progress(now_ms) {
    _in.reserve(limits.head_bytes);
}

FileConnection::~FileConnection() {
    close_file();
    ::close(_socket);
}

void FileConnection::close_file() {
    if (_file >= 0) ::close(_file);
    _file = -1;
    // send_some takes _left at 0 as the end of the answer, so a closed file must not leave bytes
    // owing.
    _left = 0;
}

qint64 FileConnection::deadline() const {
    switch (_state) {
    case State::Sending: return _progress + _limits.stall_ms;
    case State::Lingering: return _since + _limits.linger_ms;
    case State::Reading: break;
    }
    // With the default limits, a client that has had an answer and sent nothing since gets 15000
    // ms; a fresh one, or one with part of a head in _in, gets 10000.
    return _since + (_in.isEmpty() && _answered_any ? _limits.idle_ms : _limits.head_deadline_ms);
}

bool FileConnection::pump(qint64 now) {
    _more = false;
    for (int answers = 0;;) {
        Io io = Io::Done;
        switch (_state) {
        case State::Reading: {
            // Tested before parsing, so heads still in _in stay for the next pump; epoll knows
            // nothing of bytes already read, which is why has_more has to report them.
            if (answers == ANSWERS_PER_WAKE) {
                _more = true;
                return true;
            }
            HttpRequestHead head;
            switch (HttpRequestHead::parse(_in, _limits.head_bytes, head)) {
            case HttpRequestHead::Parse::Complete:
                _in.remove(0, head.size);
                answer(head);
                continue;
            case HttpRequestHead::Parse::TooLarge: refuse(FileResponse::HeadTooLarge, true); continue;
            case HttpRequestHead::Parse::Bad: refuse(FileResponse::BadRequest, true); continue;
            case HttpRequestHead::Parse::Incomplete: break;
            }
            io = receive(now);
            break;
        }
        case State::Sending:
            io = send_some(now);
            if (io == Io::Done) {
                finish_answer(now);
                ++answers;
            }
            break;
        case State::Lingering: io = drain(now); break;
        }
        if (io == Io::Blocked) return true;
        if (io == Io::Over) return false;
    }
}

void FileConnection::answer(const HttpRequestHead& head) {
    const bool get = head.method == "GET";
    // The body stays unread, so its bytes would be parsed as the next head if the connection were
    // kept.
    if (head.has_body) return refuse(get || head.method == "HEAD" ? FileResponse::BadRequest : FileResponse::NotFound, true);
    if (!get && head.method != "HEAD") return refuse(FileResponse::NotFound, true);
    const bool close = !head.keep_alive;
    const QString path = FileRequestPath::resolve(head.path, _root);
    if (path.isEmpty()) return refuse(FileResponse::NotFound, close);
    const int file = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    // Type and size come from the open descriptor, so they describe the very file that will be
    // sent.
    if (file < 0 || ::fstat(file, &info) != 0 || !S_ISREG(info.st_mode)) {
        if (file >= 0) ::close(file);
        return refuse(FileResponse::NotFound, close);
    }
    _file = file;
    _offset = 0;
    // HEAD owes no body but still states the full size: for a 5000000-byte file, Content-Length is
    // 5000000 and _left is 0, so the file is closed again below.
    _left = get ? qint64(info.st_size) : 0;
    _close_after = close;
    _out = FileResponse::file_head(path, qint64(info.st_size), close);
    _out_sent = 0;
    if (_left <= SMALL_BODY) {
        // Head and body in one write: nothing waits for the client's
        // acknowledgement of the head.
        const qsizetype at = _out.size();
        _out.resize(at + _left);
        const ssize_t n = _left > 0 ? ::pread(_file, _out.data() + at, size_t(_left), 0) : 0;
        // Nothing has been sent yet, so a short read can still become a 404; close_file also
        // zeroes _left, or the file would follow the refusal.
        if (n != _left) {
            close_file();
            return refuse(FileResponse::NotFound, close);
        }
        close_file();
    }
    _state = State::Sending;
}

void FileConnection::refuse(FileResponse::Status status, bool close) {
    _out = FileResponse::refusal(status, close);
    _out_sent = 0;
    _close_after = close;
    if (close) _in.clear();   // whatever else was sent is not looked at
    _state = State::Sending;
}

void FileConnection::finish_answer(qint64 now) {
    _out.resize(0);
    _out_sent = 0;
    _answered_any = true;
    _since = now;
    if (!_close_after) {
        _state = State::Reading;
        return;
    }
    ::shutdown(_socket, SHUT_WR);
    _state = State::Lingering;
}

FileConnection::Io FileConnection::receive(qint64 now) {
    const qsizetype have = _in.size();
    // With a full buffer recv would be asked for 0 bytes and return 0, which below means the
    // client has gone.
    if (have >= _limits.head_bytes) return Io::Blocked;
    _in.resize(_limits.head_bytes);
    const ssize_t n = ::recv(_socket, _in.data() + have, size_t(_limits.head_bytes - have), 0);
    // Cut back to what arrived: with 300 bytes held and 200 received, the size goes from 300 to
    // 16384 to 500.
    _in.resize(have + qMax<ssize_t>(n, 0));
    if (n > 0) {
        if (have == 0 && _answered_any) _since = now;   // the next head starts
        _progress = now;
        return Io::Done;
    }
    if (n < 0 && errno == EINTR) return Io::Done;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Io::Blocked;
    return Io::Over;   // the client has gone
}

FileConnection::Io FileConnection::send_some(qint64 now) {
    qint64 burst = 0;
    while (burst < BURST) {
        ssize_t n = 0;
        // _out is emptied before _left is looked at, because the last piece read by pread brings
        // _left to 0 while its bytes still wait here.
        if (_out_sent < _out.size()) {
            const int more = _left > 0 && _zero_copy ? MSG_MORE : 0;
            n = ::send(_socket, _out.constData() + _out_sent, size_t(_out.size() - _out_sent), MSG_NOSIGNAL | more);
            if (n > 0) _out_sent += n;
        } else if (_left == 0) {
            close_file();
            return Io::Done;
        } else if (_zero_copy) {
            off_t at = off_t(_offset);
            n = ::sendfile(_socket, _file, &at, size_t(qMin(_left, BURST - burst)));
            if (n > 0) {
                _offset = qint64(at);
                _left -= n;
            } else if (n < 0 && (errno == EINVAL || errno == ENOSYS) && _offset == 0) {
                _zero_copy = false;   // not for this file system: read it ourselves
                continue;
            } else if (n == 0) {
                return Io::Over;   // the file shrank: the client must see the answer end short
            }
        } else {
            _out.resize(qMin(_left, CHUNK));
            const ssize_t got = ::pread(_file, _out.data(), size_t(_out.size()), off_t(_offset));
            if (got <= 0) return Io::Over;
            _out.resize(got);
            _out_sent = 0;
            _offset += got;
            _left -= got;
            continue;
        }
        if (n > 0) {
            burst += n;
            _progress = now;
        } else if (errno == EAGAIN || errno == EWOULDBLOCK) {
            return Io::Blocked;
        } else if (errno != EINTR) {
            return Io::Over;
        }
    }
    return Io::Blocked;   // the socket is still writable: the next wake-up goes on
}

FileConnection::Io FileConnection::drain(qint64 now) {
    char scrap[4096];
    const ssize_t n = ::recv(_socket, scrap, sizeof scrap, 0);
    if (n > 0) {
        _drained += n;
        // This does not extend the lingering, whose deadline counts from _since, so a client that
        // trickles bytes is still cut off.
        _progress = now;
        return _drained > FileServingLimits::LINGER_BYTES ? Io::Over : Io::Done;
    }
    if (n < 0 && errno == EINTR) return Io::Done;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) return Io::Blocked;
    return Io::Over;
}
