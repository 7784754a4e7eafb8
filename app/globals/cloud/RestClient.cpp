#include "app/globals/cloud/RestClient.h"
#include "engine/Wait.h"
#include <QJsonDocument>
#include <QPointer>

RestClient::RestClient(QObject* parent) : QObject(parent), _nam(this) {}

QNetworkRequest RestClient::request(const QUrl& url) const {
    QNetworkRequest req(url);
    req.setTransferTimeout(TRANSFER_TIMEOUT_MSEC);
    return req;
}

engine::Task<RestReply> RestClient::post_json(const QUrl& url, const QJsonObject& body) {
    QNetworkRequest req = request(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    co_return co_await finish(_nam.post(req, QJsonDocument(body).toJson(QJsonDocument::Compact)));
}

engine::Task<RestReply> RestClient::post_form(const QUrl& url, const QUrlQuery& form) {
    QNetworkRequest req = request(url);
    req.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/x-www-form-urlencoded"));
    co_return co_await finish(_nam.post(req, form.query(QUrl::FullyEncoded).toUtf8()));
}

engine::Task<RestReply> RestClient::get(const QUrl& url, const QString& bearer_token) {
    QNetworkRequest req = request(url);
    req.setRawHeader(QByteArrayLiteral("Authorization"), QByteArrayLiteral("Bearer ") + bearer_token.toUtf8());
    co_return co_await finish(_nam.get(req));
}

engine::Task<RestReply> RestClient::finish(QNetworkReply* reply) {
    if (!reply->isFinished()) co_await engine::wait_signal(this, reply, &QNetworkReply::finished);
    const RestReply r = RestReply::from(reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->error(), reply->readAll());
    reply->deleteLater();
    co_return r;
}
