#pragma once
// The one HTTP client that the module cards of an instance share for their
// packs and pictures (a client per card would cost a network thread each).
// It verifies TLS certificates and follows no redirects, so an "https"
// address from the catalogue is never served over plain HTTP.
class QNetworkAccessManager;
class QNetworkRequest;
class QUrl;
class SceneTree;

namespace ModuleHttp {
// Owned by the tree, made on first use.
QNetworkAccessManager* client(SceneTree* tree);
QNetworkRequest request(const QUrl& url);
}
