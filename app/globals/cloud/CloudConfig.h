#pragma once
// Which cloud project the simulator's account and catalogue use, and where
// its services are. Read from the program's pack ("assets/cloud.json"); a
// "cloud.json" in the user data folder overrides any of its keys, so a
// developer or a test can point the program at local services.
#include <QString>
#include <QUrl>
#include <optional>

class SceneTree;

struct CloudConfig {
    QString project_id;
    QString api_key;
    QUrl auth_url;           // email/password accounts
    QUrl secure_token_url;   // refresh token exchange
    QUrl firestore_url;      // document database

    static constexpr const char* PACK_PATH = "assets/cloud.json";
    static constexpr const char* USER_PATH = "cloud.json";

    // Nothing when no project is configured or an address is unusable; the
    // reason goes to the console.
    static std::optional<CloudConfig> load(const SceneTree* tree);
    // The same from the two texts: the pack's, and the user's (null: no
    // such file) that overrides its keys.
    static std::optional<CloudConfig> from_texts(const QByteArray& pack_text, const QByteArray& user_text, const QString& user_origin);

    // "…/v1/accounts:<operation>?key=…"
    QUrl accounts_endpoint(const QString& operation) const;
    // "…/v1/token?key=…"
    QUrl token_endpoint() const;
    // "…/v1/projects/<project>/databases/(default)/documents/<collection>"
    QUrl collection_endpoint(const QString& collection) const;
};
