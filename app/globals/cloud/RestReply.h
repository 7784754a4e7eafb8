#pragma once
// The outcome of one call to a cloud service's REST interface.
#include <QJsonObject>
#include <QNetworkReply>
#include <QString>

struct RestReply {
    int status = 0;   // HTTP status; 0 when none came
    QNetworkReply::NetworkError network_error = QNetworkReply::NoError;
    QJsonObject body;   // the JSON object answered
    bool body_is_object = false;

    // The reply as it came: HTTP status, network error and the body's bytes.
    static RestReply from(int status, QNetworkReply::NetworkError error, const QByteArray& body);

    bool ok() const { return status / 100 == 2 && body_is_object; }
    // The service's own code ("EMAIL_NOT_FOUND", "PERMISSION_DENIED"), else
    // "NETWORK_ERROR", "HTTP_<status>" or "MALFORMED_ANSWER". Neither this nor
    // error_message() carries the request's address, whose query holds the key.
    QString error_code() const;
    QString error_message() const;
};
