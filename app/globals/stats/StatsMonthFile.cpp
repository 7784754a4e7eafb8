#include "app/globals/stats/StatsMonthFile.h"
#include "app/globals/SetAside.h"
#include <QFile>
#include <QJsonDocument>
#include <QSaveFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace StatsMonthFile {

namespace {

bool space(char c) { return c == ' ' || c == '\n' || c == '\r' || c == '\t'; }

// A lexical pass over an array text: strings, escapes and nesting, no values.
struct Scan {
    qint64 open_at = -1;           // the opening "[", -1 when the text does not start with one
    bool closed = false;           // the outer array was closed (or closed too often)
    bool in_string = false;        // the text ends inside a string
    int depth = 0;                 // nesting at the end
    qint64 last_top_comma = -1;    // the last "," between two records
};

Scan scan(const QByteArray& text) {
    Scan s;
    const char* p = text.constData();
    const qint64 n = text.size();
    qint64 i = 0;
    while (i < n && space(p[i])) ++i;
    if (i >= n || p[i] != '[') return s;
    s.open_at = i;
    for (; i < n; ++i) {
        const char c = p[i];
        if (c == '"') {
            // To the closing quote: one not preceded by an odd run of backslashes.
            const qint64 open = i;
            for (;;) {
                const char* q = static_cast<const char*>(std::memchr(p + i + 1, '"', size_t(n - i - 1)));
                if (!q) {
                    s.in_string = true;
                    return s;
                }
                i = q - p;
                qint64 b = i;
                while (b > open + 1 && p[b - 1] == '\\') --b;
                if ((i - b) % 2 == 0) break;
            }
        } else if (c == '[' || c == '{') {
            ++s.depth;
        } else if (c == ']' || c == '}') {
            if (--s.depth <= 0) {
                s.closed = true;
                return s;
            }
        } else if (c == ',' && s.depth == 1) {
            s.last_top_comma = i;
        }
    }
    return s;
}

bool is_array(const QByteArray& text) { return QJsonDocument::fromJson(text).isArray(); }

// The text of a month whose last append was cut off, closed after its last
// whole record; nothing when the text is not such a month.
std::optional<QByteArray> repaired(const QByteArray& text) {
    const Scan s = scan(text);
    if (s.open_at < 0 || s.closed) return std::nullopt;
    // Only the closing bracket missing.
    if (!s.in_string && s.depth == 1) {
        QByteArray whole = text + ']';
        if (is_array(whole)) return whole;
    }
    // The cut record begins at the last comma between records, or right
    // after the bracket of a month that was empty.
    QByteArray cut = text.left(s.last_top_comma >= 0 ? s.last_top_comma : s.open_at + 1) + ']';
    if (is_array(cut)) return cut;
    return std::nullopt;
}

struct FileStamp {
    qint64 size = -1;
    qint64 mtime_ns = 0;
};

FileStamp stamp_of(const struct stat& st) {
    return {qint64(st.st_size), qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec};
}

std::optional<FileStamp> stat_path(const QString& path) {
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0) return std::nullopt;
    return stamp_of(st);
}

QString errno_text() { return QString::fromLocal8Bit(std::strerror(errno)); }

bool write_whole(const QString& path, const QByteArray& text, QString& error) {
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size() || !f.commit()) {
        error = f.errorString();
        return false;
    }
    return true;
}

}   // namespace

std::optional<Parsed> parse(const QByteArray& text) {
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (doc.isArray()) return Parsed{doc.array(), false};
    if (error.error == QJsonParseError::NoError) return std::nullopt;   // valid JSON, not an array
    const auto fixed = repaired(text);
    if (!fixed) return std::nullopt;
    return Parsed{QJsonDocument::fromJson(*fixed).array(), true};
}

std::optional<AppendPoint> append_point(const QByteArray& text) {
    qint64 i = text.size() - 1;
    while (i >= 0 && space(text.at(i))) --i;
    if (i < 0 || text.at(i) != ']') return std::nullopt;
    AppendPoint point;
    point.close_at = i;
    qint64 j = i - 1;
    while (j >= 0 && space(text.at(j))) --j;
    point.empty = j >= 0 && text.at(j) == '[';
    return point;
}

static MonthMd5 hash_before(const QByteArray& text, qint64 close_at) {
    MonthMd5 hash;
    hash.add(text.constData(), close_at);
    return hash;
}

std::optional<std::pair<AppendPoint, MonthMd5>> Appender::validate(const QString& path, const QString& stamp, Outcome& outcome) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        outcome.error = f.errorString();
        return std::nullopt;
    }
    const QByteArray text = f.readAll();
    f.close();
    if (is_array(text)) {
        const AppendPoint point = *append_point(text);
        return std::pair{point, hash_before(text, point.close_at)};
    }
    if (const auto fixed = repaired(text)) {
        if (!write_whole(path, *fixed, outcome.error)) return std::nullopt;
        outcome.recovered = true;
        const AppendPoint point = *append_point(*fixed);
        return std::pair{point, hash_before(*fixed, point.close_at)};
    }
    const QString target = SetAside::rename(path, stamp);
    if (target.isEmpty()) {
        outcome.error = QStringLiteral("the corrupt month could not be set aside");
        return std::nullopt;
    }
    outcome.set_aside = target;
    return std::nullopt;
}

void Appender::remember(const QString& path, const struct ::stat& st, qint64 close_at, MonthMd5 before_close, Outcome& outcome) {
    const FileStamp after = stamp_of(st);
    outcome.size = after.size;
    outcome.modified = QDateTime::fromMSecsSinceEpoch(qint64(st.st_mtim.tv_sec) * 1000 + st.st_mtim.tv_nsec / 1000000);
    outcome.md5 = before_close.hex_with(QByteArrayLiteral("]"));
    _known.insert(path, Known{after.size, after.mtime_ns, AppendPoint{close_at, false}, std::move(before_close)});
    outcome.ok = true;
}

bool Appender::start_month(const QString& path, const QByteArray& text, Outcome& outcome) {
    if (!write_whole(path, text, outcome.error)) return false;
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0 || qint64(st.st_size) != text.size()) {
        outcome.ok = true;   // on disk; only the hash is not known
        return true;
    }
    remember(path, st, text.size() - 1, hash_before(text, text.size() - 1), outcome);
    return true;
}

Outcome Appender::append(const QString& path, const QByteArray& record, const QString& stamp) {
    Outcome outcome;
    std::optional<std::pair<AppendPoint, MonthMd5>> at;
    if (const std::optional<FileStamp> now = stat_path(path)) {
        const auto known = _known.constFind(path);
        if (known != _known.constEnd() && known->size == now->size && known->mtime_ns == now->mtime_ns) {
            at = std::pair{known->point, known->before_close};
        } else {
            _known.remove(path);
            at = validate(path, stamp, outcome);
            if (!outcome.error.isEmpty()) return outcome;
        }
    }
    if (!at) {
        // No month yet, or a corrupt one set aside: the month starts with this record.
        start_month(path, '[' + record + ']', outcome);
        return outcome;
    }
    const AppendPoint& point = at->first;
    const QByteArray bytes = (point.empty ? QByteArray() : QByteArrayLiteral(",")) + record + ']';
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) {
        outcome.error = errno_text();
        return outcome;
    }
    qint64 done = 0;
    while (done < bytes.size()) {
        const ssize_t w = ::pwrite(fd, bytes.constData() + done, size_t(bytes.size() - done), off_t(point.close_at + done));
        if (w < 0 && errno == EINTR) continue;
        if (w <= 0) break;
        done += w;
    }
    const qint64 end = point.close_at + bytes.size();
    struct stat st {};
    bool written = done == bytes.size();
    // White space after the old bracket that reaches past the new end.
    if (written && ::fstat(fd, &st) == 0 && qint64(st.st_size) > end) written = ::ftruncate(fd, off_t(end)) == 0;
    written = written && ::fsync(fd) == 0 && ::fstat(fd, &st) == 0;
    if (!written) outcome.error = errno_text();
    ::close(fd);
    _known.remove(path);
    if (!written) return outcome;
    // The text before the old bracket is untouched: its hash goes on with
    // what now follows it, up to the new bracket.
    MonthMd5 before_close = std::move(at->second);
    before_close.add(bytes.constData(), bytes.size() - 1);
    remember(path, st, end - 1, std::move(before_close), outcome);
    return outcome;
}

}   // namespace StatsMonthFile
