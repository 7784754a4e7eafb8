#include "app/globals/modules/ModuleHttp.h"
#include "engine/SceneTree.h"
#include <QNetworkAccessManager>
#include <QNetworkRequest>

static constexpr const char* CLIENT_NAME = "ModuleHttp";

QNetworkAccessManager* ModuleHttp::client(SceneTree* tree) {
    if (!tree) return nullptr;
    auto* http = tree->findChild<QNetworkAccessManager*>(QLatin1String(CLIENT_NAME), Qt::FindDirectChildrenOnly);
    if (http) return http;
    http = new QNetworkAccessManager(tree);
    http->setObjectName(QLatin1String(CLIENT_NAME));
    http->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
    return http;
}

QNetworkRequest ModuleHttp::request(const QUrl& url) {
    QNetworkRequest r(url);
    r.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    r.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    // Packs are stored as sent; a compressed answer could not be checked against its size.
    r.setRawHeader("Accept-Encoding", "identity");
    return r;
}
