#include "app/ui/components/RemoteDownloadCard.h"
#include "app/globals/network/StreamMd5.h"
#include "engine/SceneTree.h"
#include <QDir>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QStorageInfo>
#include <filesystem>

// Bounds what the network layer buffers for one download.
static constexpr qint64 CHUNK_BYTES = 1 << 20;

static RemoteDownloadCard::FreeSpaceSource& free_space_source() {
    static RemoteDownloadCard::FreeSpaceSource source;
    return source;
}

void RemoteDownloadCard::set_free_space_source(FreeSpaceSource source) { free_space_source() = std::move(source); }

qint64 RemoteDownloadCard::free_space(const QString& folder) {
    if (free_space_source()) return free_space_source()(folder);
    const QStorageInfo storage(folder);
    return storage.isValid() ? storage.bytesAvailable() : -1;
}

RemoteDownloadCard::Address RemoteDownloadCard::_parse_url(const QString& url) {
    Address a;
    QString rest;
    const QString lower = url.toLower();
    if (lower.startsWith(QLatin1String("https://"))) {
        a.tls = true;
        rest = url.mid(8);
    } else if (lower.startsWith(QLatin1String("http://"))) {
        rest = url.mid(7);
    } else {
        return a;
    }
    const int slash = rest.indexOf(QLatin1Char('/'));
    QString host = slash >= 0 ? rest.left(slash) : rest;
    a.path = slash >= 0 ? QLatin1Char('/') + rest.mid(slash + 1) : QStringLiteral("/");
    a.port = a.tls ? 443 : 80;
    const int colon = host.indexOf(QLatin1Char(':'));
    if (colon >= 0) {
        const QString digits = host.mid(colon + 1).section(QLatin1Char(':'), 0, 0);
        bool ok = false;
        a.port = digits.toInt(&ok);
        if (!ok || a.port < 1 || a.port > 65535) return a;
        host = host.left(colon);
    }
    a.host = host;
    a.valid = !host.isEmpty();
    return a;
}

RemoteDownloadCard::RemoteDownloadCard(SceneTree* tree, QNetworkAccessManager* http, QObject* parent)
    : QObject(parent), _tree(tree), _http(http) {}

RemoteDownloadCard::~RemoteDownloadCard() {
    if (_reply) {
        disconnect(_reply, nullptr, this, nullptr);
        _reply->abort();
        delete _reply.data();
    }
    _file.close();
    // Freed before it reported: what it had written is of no use.
    if (_started && !_reported) QFile::remove(part_path());
}

void RemoteDownloadCard::set_status(const QString& s) {
    if (_status == s) return;
    _status = s;
    emit status_changed();
}

void RemoteDownloadCard::set_progress(double p) {
    p = qBound(0.0, p, 100.0);
    if (qFuzzyCompare(_progress + 1.0, p + 1.0)) return;
    _progress = p;
    emit progress_changed();
}

void RemoteDownloadCard::setup(const QVariantMap& info) {
    _info = info;
    _expected_md5 = info.value(QStringLiteral("hash")).toString().toLower();
    _total = qMax<qint64>(0, info.value(QStringLiteral("size")).toLongLong());
    _destination = info.value(QStringLiteral("path")).toString();
    const QString label = info.value(QStringLiteral("label"), QStringLiteral("Download")).toString();
    if (_label != label) {
        _label = label;
        emit label_changed();
    }
    set_status(QString());
    set_progress(0.0);
}

void RemoteDownloadCard::start_download(std::function<qint64()> reserved) {
    if (_active || _started) return;
    _started = true;
    _reserved = std::move(reserved);
    // Cards started together in one handler all begin after it returns.
    _tree->call_deferred(this, [this] { _begin_connection(); });
}

void RemoteDownloadCard::_begin_connection() {
    if (_active) return;
    const QString url = _info.value(QStringLiteral("url")).toString();
    if (url.isEmpty() || _destination.isEmpty()) return _report(false, QStringLiteral("Missing download data."));
    const Address a = _parse_url(url);
    const QUrl target = QUrl::fromEncoded(url.toUtf8(), QUrl::TolerantMode);
    if (!a.valid || !target.isValid() || !_http) return _report(false, QStringLiteral("Invalid URL."));
    const QString folder = QFileInfo(_destination).path();
    if (!QDir().mkpath(folder)) return _report(false, QStringLiteral("Cannot write file."));
    const qint64 free = free_space(folder);
    const qint64 reserved = _reserved ? qMax<qint64>(0, _reserved()) : 0;
    if (free >= 0 && free - reserved - FREE_SPACE_MARGIN < limit()) {
        qWarning("Not enough free space for %s (%lld bytes needed, %lld free)", qUtf8Printable(_destination),
                 static_cast<long long>(limit() + reserved + FREE_SPACE_MARGIN), static_cast<long long>(free));
        return _report(false, QLatin1String(NO_SPACE_TEXT));
    }
    QNetworkRequest request(target);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    _reply = _http->get(request);
    _reply->setReadBufferSize(CHUNK_BYTES);
    _active = true;
    _bytes = 0;
    _stall = 0.0;
    set_status(QStringLiteral("Connecting..."));
    connect(_reply, &QNetworkReply::requestSent, this, [this] { if (!_body) set_status(QStringLiteral("Requesting...")); });
    connect(_reply, &QNetworkReply::metaDataChanged, this, &RemoteDownloadCard::_on_response);
    connect(_reply, &QNetworkReply::readyRead, this, &RemoteDownloadCard::_on_ready_read);
    connect(_reply, &QNetworkReply::finished, this, &RemoteDownloadCard::_on_finished);
}

void RemoteDownloadCard::_on_response() {
    if (!_active || _body || _refused || !_reply) return;
    const QVariant code = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!code.isValid()) return;   // no answer yet
    const int status = code.toInt();
    // Refused: the reply ends by itself, and its body is not read.
    if (status < 200 || status > 299) {
        _refused = true;
        return;
    }
    const QVariant length = _reply->header(QNetworkRequest::ContentLengthHeader);
    _content_length = length.isValid() ? length.toLongLong() : -1;
    // A body announced longer than promised is not even begun.
    if (_content_length > limit()) return _finish(false, over_limit_text());
    _file.setFileName(part_path());
    if (!_file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return _finish(false, QStringLiteral("Cannot write file."));
    _chunked = _reply->rawHeader("Transfer-Encoding").toLower().contains("chunked");
    if (!_expected_md5.isEmpty()) {
        _md5 = new StreamMd5(this);
        connect(_md5, &StreamMd5::backlog_drained, this, [this] { _read_body(false); });
    }
    _body = true;
    _stall = 0.0;
    set_status(QStringLiteral("Downloading..."));
}

void RemoteDownloadCard::_on_ready_read() {
    if (!_body) _on_response();
    _read_body(false);
}

// Held back while the hash catches up (the reply's bounded buffer then holds
// the sender back), unless the reply has ended and all of it is here anyway.
void RemoteDownloadCard::_read_body(bool to_the_end) {
    if (!_active || !_body) return;
    while (_active && _reply && _reply->bytesAvailable() > 0 && (to_the_end || !_hash_backlogged())) {
        const QByteArray chunk = _reply->read(qMin(_reply->bytesAvailable(), CHUNK_BYTES));
        if (chunk.size() > limit() - _bytes) return _finish(false, over_limit_text());
        // The hash, the slower of the two, starts on the chunk while it is written.
        if (_md5) _md5->add(chunk);
        if (_file.write(chunk) != chunk.size()) return _finish(false, QStringLiteral("Cannot write file."));
        _bytes += chunk.size();
        _stall = 0.0;
        if (_total > 0) {
            set_progress(double(_bytes) / double(_total) * 100.0);
            // The size is reached: done, even when the server holds the connection open.
            if (_bytes >= _total) return _finish(true);
        } else {
            const double mb = double(_bytes) / 1048576.0;
            set_progress(qMin(99.0, mb));
            set_status(QStringLiteral("Downloading... %1 MB").arg(mb, 0, 'f', 1));
        }
    }
}

void RemoteDownloadCard::_on_finished() {
    if (!_active || !_reply) return;
    if (_refused) return _finish(false, QStringLiteral("Download failed."));
    if (_reply->error() == QNetworkReply::NoError) {
        if (!_body) _on_response();
        _read_body(true);
        if (_active) _finish(true);
        return;
    }
    const int status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!_body) return _finish(false, status > 0 ? QStringLiteral("Download failed.") : QStringLiteral("Connection failed."));
    _read_body(true);
    if (!_active) return;
    _finish(false, _total > 0 && _bytes < _total ? QStringLiteral("Download incomplete.") : QStringLiteral("Connection failed."));
}

bool RemoteDownloadCard::_hash_backlogged() const { return _md5 && _md5->backlogged(); }

void RemoteDownloadCard::tick(double delta) {
    // Waiting for the hash is no stall of the sender.
    if (!_active || _hash_backlogged()) return;
    _stall += delta;
    if (_stall < STALL_TIMEOUT) return;
    // Without a known end, data that stops is never taken for a whole file.
    _finish(false, _body ? QStringLiteral("Download stalled.") : QStringLiteral("Connection failed."));
}

QString RemoteDownloadCard::over_limit_text() const {
    return QLatin1String(_total > 0 ? SIZE_MISMATCH_TEXT : TOO_LARGE_TEXT);
}

bool RemoteDownloadCard::response_complete() const {
    return (_content_length >= 0 && _bytes == _content_length) || _chunked;
}

void RemoteDownloadCard::_finish(bool success, const QString& reason) {
    if (!_active) return;
    _active = false;
    if (_reply) {
        disconnect(_reply, nullptr, this, nullptr);
        if (_reply->isRunning()) _reply->abort();
        _reply->deleteLater();
        _reply = nullptr;
    }
    _file.close();
    if (!success) {
        delete std::exchange(_md5, nullptr);
        QFile::remove(part_path());
        return _report(false, reason.isEmpty() ? QStringLiteral("Download failed.") : reason);
    }
    set_progress(100.0);
    // The body never passes the size (it stops there); it may fall short.
    if ((_total > 0 && _bytes < _total) || (_total == 0 && _expected_md5.isEmpty() && !response_complete())) {
        delete std::exchange(_md5, nullptr);
        QFile::remove(part_path());
        return _report(false, QStringLiteral("Download incomplete."));
    }
    if (_expected_md5.isEmpty()) return _commit();
    set_status(QStringLiteral("Verifying..."));
    // The hash has followed the body: only its last chunks are left.
    if (!_md5) _md5 = new StreamMd5(this);   // an empty body
    _md5->finish([this](const QString& actual) {
        if (actual != _expected_md5) {
            qWarning("Checksum mismatch for %s (expected=%s actual=%s)", qUtf8Printable(_destination),
                     qUtf8Printable(_expected_md5), qUtf8Printable(actual));
            QFile::remove(part_path());
            return _report(false, QStringLiteral("Checksum mismatch."));
        }
        _commit();
    });
}

void RemoteDownloadCard::_commit() {
    // rename(2) replaces the destination in one step; a mounted pack keeps
    // reading its old copy until it is mounted again.
    std::error_code ec;
    std::filesystem::rename(std::filesystem::path(part_path().toStdString()), std::filesystem::path(_destination.toStdString()), ec);
    if (ec) {
        QFile::remove(part_path());
        return _report(false, QStringLiteral("Cannot write file."));
    }
    _report(true, QStringLiteral("Done"));
}

void RemoteDownloadCard::_report(bool success, const QString& status) {
    if (_reported) return;
    _reported = true;
    set_status(status);
    emit download_completed(success, _info);
}
