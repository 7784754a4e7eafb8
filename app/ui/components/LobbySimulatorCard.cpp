#include "app/ui/components/LobbySimulatorCard.h"
#include "app/ui/Theme.h"
#include <QBuffer>
#include <QImageReader>
#include <QNetworkAccessManager>
#include <QNetworkReply>

LobbySimulatorCard::LobbySimulatorCard(const Surroundings* around, QNetworkAccessManager* http, QObject* parent)
    : QObject(parent), _around(around), _http(http) {}

LobbySimulatorCard::~LobbySimulatorCard() {
    if (_reply) {
        disconnect(_reply, nullptr, this, nullptr);
        _reply->abort();
        delete _reply.data();
    }
}

void LobbySimulatorCard::setup(const QVariantMap& entry, const QString& server_key) {
    _entry = entry;
    _server_key = server_key;
    _title = entry.value(QStringLiteral("name"), QStringLiteral("Simulator")).toString();
    _thumbnail_url = entry.value(QStringLiteral("thumbnail_url")).toString();
    emit look_changed();
    if (_thumbnail_url.isEmpty()) return;
    _refreshing = true;
    _refresh_left = THUMBNAIL_REFRESH_INTERVAL;
    _due = true;
}

void LobbySimulatorCard::set_selected(bool on) {
    if (_selected == on) return;
    _selected = on;
    emit look_changed();
}

void LobbySimulatorCard::tick(double delta) {
    _silence += delta;
    if (_reply) {
        _request_age += delta;
        if (_request_age >= REQUEST_TIMEOUT) _reply->abort();
    }
    if (!_refreshing) return;
    _refresh_left -= delta;
    if (_refresh_left > 0.0) return;
    _refresh_left += THUMBNAIL_REFRESH_INTERVAL;
    _due = true;
}

bool LobbySimulatorCard::fetch_thumbnail() {
    if (!_due || _reply) return false;
    _due = false;
    if (_around && _around->connected && _around->connected()) return false;
    if (_thumbnail_url.isEmpty() || !_http) return false;
    const QUrl url(_thumbnail_url);
    if (!url.isValid()) {
        _set_failed();
        return false;
    }
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    _reply = _http->get(request);
    _request_age = 0.0;
    // A picture past the limit is not even received.
    connect(_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64 total) {
        if (_reply && (received > MAX_PICTURE_BYTES || total > MAX_PICTURE_BYTES)) _reply->abort();
    });
    connect(_reply, &QNetworkReply::finished, this, [this] {
        QNetworkReply* r = _reply;
        _reply = nullptr;
        if (!r) return;
        r->deleteLater();
        const int status = r->error() == QNetworkReply::NoError ? r->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt() : 0;
        _on_thumbnail_request_completed(status, status ? r->readAll() : QByteArray());
    });
    return true;
}

void LobbySimulatorCard::_on_thumbnail_request_completed(int status, const QByteArray& body) {
    if (status < 200 || status > 299 || body.isEmpty() || body.size() > MAX_PICTURE_BYTES) return _set_failed();
    const QImage image = decode_picture(body);
    if (image.isNull()) return _set_failed();
    _picture = _crop_to_fill(image, QSize(Theme::lobby_card_width(), Theme::lobby_card_height()));
    emit picture_changed();
    if (_failed) {
        _failed = false;
        emit look_changed();
    }
}

void LobbySimulatorCard::_set_failed() {
    if (!_picture.isNull()) {
        _picture = QImage();
        emit picture_changed();
    }
    if (_failed) return;
    _failed = true;
    emit look_changed();
}

QImage LobbySimulatorCard::decode_picture(const QByteArray& body) {
    for (const char* format : {"jpeg", "png", "webp"}) {
        QBuffer buffer;
        buffer.setData(body);
        buffer.open(QIODevice::ReadOnly);
        QImageReader reader(&buffer, format);
        if (!reader.canRead()) continue;
        const QSize size = reader.size();
        if (!size.isValid() || size.width() > MAX_PICTURE_SIDE || size.height() > MAX_PICTURE_SIDE) return {};
        QImage image = reader.read();
        if (!image.isNull()) return image;
    }
    return {};
}

QImage LobbySimulatorCard::_crop_to_fill(const QImage& image, QSize target) {
    if (target.width() <= 0 || target.height() <= 0) target = QSize(264, 384);
    if (image.isNull() || image.width() <= 0 || image.height() <= 0) return image;
    const double scale = qMax(double(target.width()) / image.width(), double(target.height()) / image.height());
    const int w = int(std::lround(image.width() * scale));
    const int h = int(std::lround(image.height() * scale));
    if (w <= 0 || h <= 0) return image;
    const QImage scaled = image.scaled(w, h, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return scaled.copy((w - target.width()) / 2, (h - target.height()) / 2, target.width(), target.height());
}

void LobbySimulatorCard::_on_select_pressed() {
    if (_around && _around->scrolling && _around->scrolling()) return;
    emit card_pressed(_server_key);
}
