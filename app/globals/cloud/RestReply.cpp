#include "app/globals/cloud/RestReply.h"
#include <QJsonDocument>
#include <QMetaEnum>

RestReply RestReply::from(int status, QNetworkReply::NetworkError error, const QByteArray& body) {
    RestReply r;
    r.network_error = error;
    r.status = status;
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    r.body_is_object = doc.isObject();
    r.body = doc.object();
    return r;
}

static QJsonObject error_object(const QJsonObject& body) {
    return body.value(QLatin1String("error")).toObject();
}

QString RestReply::error_code() const {
    const QJsonObject e = error_object(body);
    const QString status_text = e.value(QLatin1String("status")).toString();
    if (!status_text.isEmpty()) return status_text;
    // Identity Toolkit: "WEAK_PASSWORD : Password should be at least 6 characters"
    const QString code = e.value(QLatin1String("message")).toString().trimmed().section(QLatin1Char(' '), 0, 0);
    if (!code.isEmpty()) return code;
    if (status == 0) return QStringLiteral("NETWORK_ERROR");
    if (status / 100 != 2) return QStringLiteral("HTTP_%1").arg(status);
    return QStringLiteral("MALFORMED_ANSWER");
}

QString RestReply::error_message() const {
    const QString message = error_object(body).value(QLatin1String("message")).toString().trimmed();
    if (!message.isEmpty()) return message;
    if (status == 0) {
        const char* key = QMetaEnum::fromType<QNetworkReply::NetworkError>().valueToKey(network_error);
        return key ? QString::fromLatin1(key) : QStringLiteral("network error %1").arg(int(network_error));
    }
    if (status / 100 != 2) return QStringLiteral("the service answered HTTP %1").arg(status);
    return QStringLiteral("the answer is not a JSON object");
}
