#include "app/globals/modules/ModulePackTransfer.h"
#include "app/globals/modules/ModuleHttp.h"
#include "app/globals/modules/ModulePackWriter.h"
#include "engine/SceneTree.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>

ModulePackTransfer::ModulePackTransfer(SceneTree* tree, QObject* parent) : QObject(parent), _tree(tree) {
    if (tree) connect(tree, &SceneTree::process_frame, this, &ModulePackTransfer::_on_frame);
}

ModulePackTransfer::~ModulePackTransfer() { abort(); }

bool ModulePackTransfer::start(const QUrl& url, const QString& part_path, qint64 size) {
    abort();
    ++_try;
    QNetworkAccessManager* http = ModuleHttp::client(_tree);
    if (!http || !QDir().mkpath(QFileInfo(part_path).path())) return false;
    _part_path = part_path;
    _size = qMax<qint64>(0, size);
    _bytes = 0;
    _content_length = -1;
    _chunked = false;
    _body = false;
    _ending = false;
    _status = 0;
    _running = true;
    _served = false;
    _last_activity = _tree->time();
    _reply = http->get(ModuleHttp::request(url));
    _reply->setReadBufferSize(READ_BUFFER_BYTES);
    // The client queues what is beyond its connections per host: the stall
    // clock runs once a connection takes the request up.
    connect(_reply, &QNetworkReply::socketStartedConnecting, this, &ModulePackTransfer::_on_served);
    connect(_reply, &QNetworkReply::requestSent, this, &ModulePackTransfer::_on_served);
    connect(_reply, &QNetworkReply::metaDataChanged, this, &ModulePackTransfer::_on_meta_data);
    connect(_reply, &QNetworkReply::readyRead, this, &ModulePackTransfer::_on_ready_read);
    connect(_reply, &QNetworkReply::finished, this, &ModulePackTransfer::_on_reply_finished);
    return true;
}

void ModulePackTransfer::_drop_reply() {
    if (!_reply) return;
    disconnect(_reply, nullptr, this, nullptr);
    if (_reply->isRunning()) _reply->abort();
    _reply->deleteLater();
    _reply = nullptr;
}

void ModulePackTransfer::abort() {
    const bool had_file = _running;
    ++_try;
    _drop_reply();
    if (_writer) _writer->cancel();
    _writer.reset();
    if (had_file && !_part_path.isEmpty()) QFile::remove(_part_path);
    _running = false;
    _ending = false;
}

void ModulePackTransfer::_on_served() {
    if (!_running || _served) return;
    _served = true;
    _last_activity = _tree->time();
}

void ModulePackTransfer::_on_meta_data() {
    if (!_running || _body || !_reply) return;
    _served = true;
    const QVariant code = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (!code.isValid()) return;
    _status = code.toInt();
    _last_activity = _tree->time();
    if (_status < 200 || _status > 299) {
        ModulePackResult r;
        r.status = _status;
        r.reason = QStringLiteral("HTTP status %1").arg(_status);
        return _end(r);
    }
    _writer = std::make_unique<ModulePackWriter>();
    if (!_writer->open(_part_path)) {
        _writer.reset();
        ModulePackResult r;
        r.status = _status;
        r.reason = QStringLiteral("cannot write %1").arg(_part_path);
        return _end(r);
    }
    const QVariant length = _reply->header(QNetworkRequest::ContentLengthHeader);
    _content_length = length.isValid() ? length.toLongLong() : -1;
    _chunked = _reply->rawHeader("Transfer-Encoding").toLower().contains("chunked");
    _body = true;
}

void ModulePackTransfer::_on_ready_read() {
    if (!_body) _on_meta_data();
    if (!_running || !_body || !_reply || _ending) return;
    bool moved = false;
    // The disk may lag behind loopback: what waits for it stays bounded, and
    // the rest waits in the socket until a later frame.
    while (_reply && _reply->bytesAvailable() > 0 && _writer->queued_bytes() < MAX_QUEUED_BYTES) {
        qint64 want = _reply->bytesAvailable();
        if (_size > 0) want = qMin(want, _size - _bytes);
        const QByteArray chunk = _reply->read(want);
        if (chunk.isEmpty()) break;
        _writer->push(chunk);
        _bytes += chunk.size();
        moved = true;
        if (_size > 0 && _bytes >= _size) {
            // The catalogue's size is in: done, whatever the server does next.
            _drop_reply();
            ModulePackResult r;
            r.received = r.length_checked = true;
            r.status = _status;
            emit progressed(_bytes);
            return _end(r);
        }
    }
    if (moved) {
        _last_activity = _tree->time();
        emit progressed(_bytes);
    }
}

void ModulePackTransfer::_on_reply_finished() {
    if (!_running || !_reply || _ending) return;
    _on_ready_read();
    if (!_running || _ending || !_reply) return;
    if (_reply->bytesAvailable() > 0) return;   // the rest is read on the next frames
    ModulePackResult r;
    r.status = _status;
    r.error = int(_reply->error());
    if (_reply->error() != QNetworkReply::NoError || !_body) {
        r.reason = _reply->error() != QNetworkReply::NoError ? _reply->errorString() : QStringLiteral("no answer");
        _drop_reply();
        return _end(r);
    }
    _drop_reply();
    r.received = _size <= 0 || _bytes == _size;
    if (!r.received) r.reason = QStringLiteral("%1 of %2 bytes").arg(_bytes).arg(_size);
    r.length_checked = r.received && ((_size > 0 && _bytes == _size) || (_content_length >= 0 && _bytes == _content_length) || _chunked);
    _end(r);
}

void ModulePackTransfer::_on_frame() {
    if (!_running || _ending) return;
    if (_reply && _reply->bytesAvailable() > 0) {
        _on_ready_read();
        if (_reply && _reply->isFinished()) _on_reply_finished();
        return;
    }
    // Still queued in the client, or bytes still on their way to the disk:
    // the server is not the one stalling.
    if (!_served || (_writer && _writer->queued_bytes() > 0)) _last_activity = _tree->time();
    if (_tree->time() - _last_activity < STALL_SECONDS) return;
    ModulePackResult r;
    r.status = _status;
    r.error = int(QNetworkReply::TimeoutError);
    r.reason = QStringLiteral("no data for %1 s").arg(STALL_SECONDS);
    _drop_reply();
    _end(r);
}

void ModulePackTransfer::_end(ModulePackResult result) {
    _ending = true;
    _drop_reply();
    if (!_writer) {
        result.received = false;
        _running = false;
        _ending = false;
        QFile::remove(_part_path);
        // Always after the caller's step has returned.
        QMetaObject::invokeMethod(this, [this, result, t = _try] { if (t == _try) emit finished(result); }, Qt::QueuedConnection);
        return;
    }
    _writer->finish(this, [this, result, t = _try](const ModulePackWriter::Outcome& out) mutable {
        if (t != _try) return;
        _writer.reset();
        _running = false;
        _ending = false;
        result.bytes = out.bytes;
        result.md5 = out.md5;
        if (!out.written) {
            result.received = false;
            result.reason = QStringLiteral("cannot write %1").arg(_part_path);
        }
        if (!result.received) QFile::remove(_part_path);
        emit finished(result);
    });
}
