/*
 * Merges two JSON texts into one configuration, checks it, and builds the request addresses from
 * it. Parsing is lenient, since a malformed text counts as empty, but the merged result is strict:
 * without a project, a key and three usable base addresses there is no configuration. The endpoint
 * methods rely on this and check nothing again.
 */
#include "app/globals/cloud/CloudConfig.h"
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

static QJsonObject parse_object(const QByteArray& text, const QString& origin) {
    // Empty text is how an absent file arrives, so it passes without a warning.
    if (text.isEmpty()) return {};
    QJsonParseError err;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &err);
    if (!doc.isObject()) {
        qWarning("Cloud configuration %s is not a JSON object; ignored", qUtf8Printable(origin));
        return {};
    }
    return doc.object();
}

// Secrets travel only over TLS; plain HTTP is allowed to this machine alone.
static bool usable_base(const QUrl& url) {
    if (!url.isValid() || url.host().isEmpty()) return false;
    if (url.scheme() == QLatin1String("https")) return true;
    if (url.scheme() != QLatin1String("http")) return false;
    return url.host() == QLatin1String("localhost") || QHostAddress(url.host()).isLoopback();
}

static QUrl base_url(const QJsonObject& o, const char* key, bool* ok) {
    QUrl url(o.value(QLatin1String(key)).toString().trimmed());
    QString path = url.path();
    while (path.endsWith(QLatin1Char('/'))) path.chop(1);
    url.setPath(path);
    if (!usable_base(url)) {
        qWarning("Cloud configuration: \"%s\" must be an https address (or http on this machine)", key);
        *ok = false;
    }
    return url;
}

std::optional<CloudConfig> CloudConfig::from_texts(const QByteArray& pack_text, const QByteArray& user_text, const QString& user_origin) {
    QJsonObject merged = parse_object(pack_text, QLatin1String(PACK_PATH));
    const QJsonObject over = parse_object(user_text, user_origin);
    // Whole top-level values are replaced, even by empty ones, so a user text with an empty
    // "projectId" turns the cloud account off.
    for (auto it = over.begin(); it != over.end(); ++it) merged.insert(it.key(), it.value());
    CloudConfig c;
    c.project_id = merged.value(QLatin1String("projectId")).toString().trimmed();
    c.api_key = merged.value(QLatin1String("apiKey")).toString().trimmed();
    if (c.project_id.isEmpty() || c.api_key.isEmpty()) {
        qInfo("Cloud account off: no cloud project configured");
        return std::nullopt;
    }
    // One flag serves all three addresses, so each bad one is logged before the configuration is
    // refused.
    bool ok = true;
    c.auth_url = base_url(merged, "authUrl", &ok);
    c.secure_token_url = base_url(merged, "secureTokenUrl", &ok);
    c.firestore_url = base_url(merged, "firestoreUrl", &ok);
    if (!ok) return std::nullopt;
    return c;
}

static QUrl with_path(QUrl base, const QString& tail, const QString& api_key) {
    base.setPath(base.path() + tail);
    if (!api_key.isEmpty()) {
        QUrlQuery q;
        // QUrlQuery takes text that is already encoded; without this a "&" or "#" in the key would
        // not stay part of its value.
        q.addQueryItem(QStringLiteral("key"), QString::fromLatin1(QUrl::toPercentEncoding(api_key)));
        base.setQuery(q);
    }
    return base;
}

QUrl CloudConfig::accounts_endpoint(const QString& operation) const {
    return with_path(auth_url, QStringLiteral("/v1/accounts:") + operation, api_key);
}

QUrl CloudConfig::token_endpoint() const {
    return with_path(secure_token_url, QStringLiteral("/v1/token"), api_key);
}

QUrl CloudConfig::collection_endpoint(const QString& collection) const {
    // The two-argument arg() fills both places in one pass, so a "%2" inside project_id is not
    // replaced by the collection.
    return with_path(firestore_url,
                     QStringLiteral("/v1/projects/%1/databases/(default)/documents/%2").arg(project_id, collection), {});
}
