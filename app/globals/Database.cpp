/*
 * Lists the cloud collection page by page with the account's token and keeps the documents in
 * Modules. Modules is replaced only when the last page has arrived, so a failed fetch leaves the
 * earlier list. got_modules is sent on success and failure alike, so whoever waits for it is not
 * left hanging.
 */
#include "app/globals/Database.h"
#include "app/globals/Account.h"
#include "app/globals/Services.h"
#include "app/globals/cloud/FirebaseAuth.h"
#include "app/globals/cloud/FirestoreListing.h"
#include "app/globals/cloud/RestClient.h"
#include "engine/SceneRegistry.h"
#include "engine/SceneTree.h"
#include <QSet>

VELMO_SCENE("app/globals/Database", Database);

Database::Database(QQuickItem* parent) : Node(parent) {}

void Database::_ready() {
    // The cloud client is the account's: without an account there is no
    // token to list with, on the remote edition no client at all.
    Services* s = services_of(this);
    // The account must have made its client before this runs. _config is set together with _rest,
    // so testing _rest covers both.
    if (_rest || !s || !s->Account || !s->Account->client()) return;
    _config = s->Account->client()->config();
    _rest = new RestClient(this);
}

void Database::get_modules() {
    Services* s = services_of(this);
    const QVariant user = (s && s->Account) ? s->Account->User : QVariant();
    const QString id_token = user.toMap().value(QStringLiteral("idtoken")).toString();
    if (!_rest || user.typeId() != QMetaType::QVariantMap || id_token.isEmpty()) {
        emit got_modules();
        return;
    }
    engine::detach(_fetch(id_token));
}

// The token is taken by value, because the coroutine goes on after get_modules has returned and
// its own string is gone.
engine::Task<> Database::_fetch(QString id_token) {
    const QUrl endpoint = _config->collection_endpoint(QLatin1String(COLLECTION));
    QVariantList documents;
    QString page_token;
    QSet<QString> seen_tokens;
    for (int page = 0;; ++page) {
        QUrl url = endpoint;
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("pageSize"), QString::number(PAGE_SIZE));
        // Encoded by hand because QUrlQuery leaves a plus sign as it is: "a+b" is sent as "a%2Bb".
        if (!page_token.isEmpty())
            query.addQueryItem(QStringLiteral("pageToken"), QString::fromLatin1(QUrl::toPercentEncoding(page_token)));
        url.setQuery(query);
        const RestReply r = co_await _rest->get(url, id_token);
        if (!r.ok()) {
            _on_database_error(r.error_code(), r.error_message());
            co_return;
        }
        const auto listing = FirestoreListing::parse(r.body);
        if (!listing) {
            _on_database_error(QStringLiteral("MALFORMED_ANSWER"), QStringLiteral("the answer is not a document listing"));
            co_return;
        }
        documents += listing->documents;
        page_token = listing->next_page_token;
        // Tested before the page limit, so a listing that ends exactly on page MAX_PAGES is still
        // accepted.
        if (page_token.isEmpty()) break;
        // A service that repeats itself must not keep the fetch going forever.
        if (seen_tokens.contains(page_token) || page + 1 >= MAX_PAGES) {
            _on_database_error(QStringLiteral("MALFORMED_ANSWER"), QStringLiteral("the listing does not end"));
            co_return;
        }
        seen_tokens.insert(page_token);
    }
    Modules = documents;
    last_error.clear();
    emit got_modules();
}

// Takes a ready list without a fetch; last_error stays as it was.
void Database::take_modules(const QVariantList& documents) {
    Modules = documents;
    emit got_modules();
}

void Database::_on_database_error(const QString& code, const QString& message) {
    last_error = code + QStringLiteral(": ") + message;
    qWarning().noquote() << QStringLiteral("Database error: ") + last_error;
    emit got_modules();
}
