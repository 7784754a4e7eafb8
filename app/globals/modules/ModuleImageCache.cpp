#include "app/globals/modules/ModuleImageCache.h"
#include "app/globals/modules/ModuleHttp.h"
#include "app/globals/network/FileHashJob.h"
#include "engine/SceneTree.h"
#include "engine/SceneTreeTimer.h"
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>

static QString text_of(const QVariantMap& entry, const char* key) {
    const QVariant v = entry.value(QLatin1String(key));
    return v.isValid() && !v.isNull() ? v.toString() : QString();
}

ModuleImageCache::ModuleImageCache(SceneTree* tree, QObject* parent) : QObject(parent), _tree(tree) {}

ModuleImageCache::~ModuleImageCache() { _drop_reply(); }

QString ModuleImageCache::_md5_of(const char* key) const { return text_of(_entry, key).trimmed().toLower(); }

void ModuleImageCache::start(const QVariantMap& entry, const QString& base) {
    if (!_tree) return;
    _entry = entry;
    _base = base;
    const QString user = _tree->user_data_dir() + QLatin1Char('/');
    QDir().mkpath(user + QLatin1String(THUMBNAIL_DIR));
    QDir().mkpath(user + QLatin1String(COVER_DIR));
    if (base.isEmpty()) return;
    _thumbnail_path = user + QLatin1String(THUMBNAIL_DIR) + base + QStringLiteral(".png");
    _cover_path = user + QLatin1String(COVER_DIR) + base + QStringLiteral(".png");
    if (!QFileInfo::exists(_thumbnail_path)) return _on_thumbnail_checked(QString());
    // The worker hashes the cached file; its answer is dropped with this cache.
    FileHashJob::md5_files(this, {_thumbnail_path}, [this](const QHash<QString, QString>& sums) { _on_thumbnail_checked(sums.value(_thumbnail_path)); });
}

void ModuleImageCache::_on_thumbnail_checked(const QString& md5) {
    const QString expected = _md5_of("thumbnailMd5");
    const bool cached = QFileInfo::exists(_thumbnail_path) && (expected.isEmpty() || md5 == expected);
    if (cached) {
        _tree->call_deferred(this, [this] { _show_thumbnail(); });
        _tree->call_deferred(this, [this] { _start_cover(); });
        return;
    }
    _cover_pending = false;
    // An entry without a thumbnail address has no thumbnail to fetch.
    if (text_of(_entry, "thumbnail").trimmed().isEmpty()) {
        _tree->call_deferred(this, [this] { _start_cover(); });
        return;
    }
    _tree->call_deferred(this, [this] { _request_thumbnail(); });
}

void ModuleImageCache::_retry_later(void (ModuleImageCache::*fn)()) {
    SceneTreeTimer* t = _tree->create_timer(BUSY_RETRY_SECONDS);
    connect(t, &SceneTreeTimer::timeout, this, fn);
}

void ModuleImageCache::_request_thumbnail() {
    if (_reply) {
        qWarning("Image request already in progress; skipping duplicate.");
        if (_thumbnail_attempts < MAX_RETRIES) {
            ++_thumbnail_attempts;
            _retry_later(&ModuleImageCache::_request_thumbnail);
        }
        return;
    }
    _thumbnail_pending = _begin(Kind::Thumbnail, text_of(_entry, "thumbnail").trimmed(), _thumbnail_path);
    if (!_thumbnail_pending) qWarning("HTTP request failed: %s", QByteArray::number(int(QNetworkReply::ProtocolUnknownError)).constData());
}

void ModuleImageCache::_start_cover() {
    const QString url = text_of(_entry, "cover").trimmed();
    if (url.isEmpty() || _base.isEmpty()) return;
    const QString expected = _md5_of("coverMd5");
    if (!QFileInfo::exists(_cover_path) || expected.isEmpty()) {
        _cover_attempts = 0;
        _tree->call_deferred(this, [this] { _request_cover(); });
        return;
    }
    FileHashJob::md5_files(this, {_cover_path}, [this, expected](const QHash<QString, QString>& sums) {
        if (sums.value(_cover_path) == expected) return;   // the cached cover stands
        _cover_attempts = 0;
        _tree->call_deferred(this, [this] { _request_cover(); });
    });
}

void ModuleImageCache::_request_cover() {
    if (_reply) {
        if (_cover_attempts < MAX_RETRIES) {
            ++_cover_attempts;
            _retry_later(&ModuleImageCache::_request_cover);
        }
        return;
    }
    _cover_pending = _begin(Kind::Cover, text_of(_entry, "cover").trimmed(), _cover_path);
    if (!_cover_pending) qWarning("Cover HTTP request failed: %s", QByteArray::number(int(QNetworkReply::ProtocolUnknownError)).constData());
}

bool ModuleImageCache::_begin(Kind kind, const QString& url, const QString& path) {
    const QUrl target = QUrl::fromUserInput(url);
    const QString scheme = target.scheme().toLower();
    QNetworkAccessManager* http = ModuleHttp::client(_tree);
    if (!http || !target.isValid() || (scheme != QLatin1String("http") && scheme != QLatin1String("https")) || target.host().isEmpty()) return false;
    _target = new QFile(path + QStringLiteral(".part"), this);
    if (!_target->open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        delete _target;
        _target = nullptr;
        return false;
    }
    _kind = kind;
    QNetworkRequest request = ModuleHttp::request(target);
    // A picture that stops arriving must not hold the channel for ever.
    request.setTransferTimeout(TRANSFER_TIMEOUT_MSEC);
    _reply = http->get(request);
    connect(_reply, &QNetworkReply::readyRead, this, &ModuleImageCache::_on_ready_read);
    connect(_reply, &QNetworkReply::finished, this, &ModuleImageCache::_on_finished);
    return true;
}

void ModuleImageCache::_on_ready_read() {
    if (!_reply || !_target) return;
    const int status = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QByteArray bytes = _reply->readAll();
    if (status >= 200 && status <= 299) _target->write(bytes);
}

void ModuleImageCache::_drop_reply() {
    if (_reply) {
        disconnect(_reply, nullptr, this, nullptr);
        if (_reply->isRunning()) _reply->abort();
        _reply->deleteLater();
        _reply = nullptr;
    }
    if (_target) {
        _target->close();
        QFile::remove(_target->fileName());
        delete _target;
        _target = nullptr;
    }
}

void ModuleImageCache::_on_finished() {
    if (!_reply || !_target) return;
    _on_ready_read();
    const int result = int(_reply->error());
    const int code = _reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    const QVariant length = _reply->header(QNetworkRequest::ContentLengthHeader);
    const bool chunked = _reply->rawHeader("Transfer-Encoding").toLower().contains("chunked");
    const qint64 size = _target->size();
    // Without an MD5 to compare, an image counts only when it is known to be whole.
    const bool whole = result == 0 && code >= 200 && code <= 299 && size > 0 &&
                       ((length.isValid() && length.toLongLong() == size) || chunked);
    const bool written = _target->flush();
    const QString part = _target->fileName();
    _target->close();
    delete _target;
    _target = nullptr;
    disconnect(_reply, nullptr, this, nullptr);
    _reply->deleteLater();
    _reply = nullptr;
    const Kind kind = _kind;
    _kind = Kind::None;
    if (!written || result != 0 || code < 200 || code > 299) QFile::remove(part);
    if (kind == Kind::Cover || _cover_pending) return _on_cover_done(whole && written);
    if (!_thumbnail_pending) return;
    _on_thumbnail_done(result, code, whole && written);
}

// Checks "<path>.part" against the expected MD5 (or, with none, its being
// whole) off the main thread, renames it into place, and reports.
static void settle(ModuleImageCache* self, const QString& path, const QString& expected, bool whole, const std::function<void(bool)>& done) {
    const QString part = path + QStringLiteral(".part");
    if (!QFileInfo::exists(part)) return done(false);
    FileHashJob::md5_files(self, {part}, [part, path, expected, whole, done](const QHash<QString, QString>& sums) {
        const QString md5 = sums.value(part);
        const bool ok = !md5.isEmpty() && QFileInfo(part).size() > 0 && (expected.isEmpty() ? whole : md5 == expected);
        if (ok) {
            QFile::remove(path);
            if (!QFile::rename(part, path)) {
                QFile::remove(part);
                return done(false);
            }
        } else {
            QFile::remove(part);
        }
        done(ok);
    });
}

void ModuleImageCache::_on_thumbnail_done(int result, int code, bool whole) {
    settle(this, _thumbnail_path, _md5_of("thumbnailMd5"), whole, [this, result, code](bool ok) {
        _thumbnail_pending = false;
        if (ok) {
            _show_thumbnail();
            _tree->call_deferred(this, [this] { _start_cover(); });
            return;
        }
        if (_thumbnail_attempts < MAX_RETRIES) {
            ++_thumbnail_attempts;
            _thumbnail_pending = true;
            _tree->call_deferred(this, [this] {
                _thumbnail_pending = false;
                _request_thumbnail();
            });
            return;
        }
        qWarning("image download failed (result=%d, code=%d)", result, code);
    });
}

void ModuleImageCache::_on_cover_done(bool whole) {
    settle(this, _cover_path, _md5_of("coverMd5"), whole, [this](bool ok) {
        _cover_pending = false;
        if (ok || _cover_attempts >= MAX_RETRIES) return;
        ++_cover_attempts;
        _cover_pending = true;
        _tree->call_deferred(this, [this] {
            _cover_pending = false;
            _request_cover();
        });
    });
}

void ModuleImageCache::_show_thumbnail() {
    if (!QFileInfo::exists(_thumbnail_path)) {
        qWarning("Image file missing: %s", qUtf8Printable(_thumbnail_path));
        return;
    }
    QImageReader reader(_thumbnail_path, "png");
    const QImage image = reader.read();
    if (image.isNull()) {
        qCritical("Failed to load image: %s (code %d)", qUtf8Printable(_thumbnail_path), int(reader.error()));
        return;
    }
    emit thumbnail_ready(image);
}
