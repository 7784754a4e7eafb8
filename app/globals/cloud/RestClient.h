#pragma once
// JSON calls to the cloud services, awaited by suspended functions. TLS
// certificates are checked as Qt does by default; nothing here relaxes that.
// A call whose client is destroyed first never resumes its caller.
#include "app/globals/cloud/RestReply.h"
#include "engine/Task.h"
#include <QNetworkAccessManager>
#include <QUrlQuery>

class RestClient : public QObject {
    Q_OBJECT
public:
    explicit RestClient(QObject* parent = nullptr);

    static constexpr int TRANSFER_TIMEOUT_MSEC = 30000;

    engine::Task<RestReply> post_json(const QUrl& url, const QJsonObject& body);
    engine::Task<RestReply> post_form(const QUrl& url, const QUrlQuery& form);
    engine::Task<RestReply> get(const QUrl& url, const QString& bearer_token);

private:
    QNetworkRequest request(const QUrl& url) const;
    engine::Task<RestReply> finish(QNetworkReply* reply);
    QNetworkAccessManager _nam;
};
