#pragma once
// The catalogue of downloadable modules: the documents of the cloud
// collection "module", listed for the signed-in user. It uses the cloud
// client of Account, so on the remote edition, or without a configured cloud
// project, a fetch is skipped.
#include "app/globals/cloud/CloudConfig.h"
#include "engine/Node.h"
#include <QVariant>
#include <optional>

class RestClient;

class Database : public Node {
    Q_OBJECT
public:
    explicit Database(QQuickItem* parent = nullptr);

    // Nothing until the first fetch; then a QVariantList with one map of
    // fields per document (a field the document lacks is absent).
    QVariant Modules;
    // "" unless the last fetch failed; then "CODE: message". A failed fetch
    // keeps Modules, so "no modules" and "catalogue unavailable" differ.
    QString last_error;

    static constexpr const char* COLLECTION = "module";
    static constexpr int PAGE_SIZE = 100;
    static constexpr int MAX_PAGES = 1000;

    bool has_client() const { return _config.has_value(); }
    // Emits got_modules when the fetch ends, at once when it is skipped.
    Q_INVOKABLE void get_modules();
    // A remote takes the simulator's catalogue whole, as a fetch ends.
    void take_modules(const QVariantList& documents);

    void _ready() override;

signals:
    void got_modules();

private:
    engine::Task<> _fetch(QString id_token);
    void _on_database_error(const QString& code, const QString& message);

    std::optional<CloudConfig> _config;
    RestClient* _rest = nullptr;
};
