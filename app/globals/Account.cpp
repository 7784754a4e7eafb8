/*
 * Passes account requests to the cloud client and turns its answers into the User record, the
 * saved sign-in and this node's signals. _ready makes the client and connects it; until then, or
 * when none is made, the requests return without effect. A new sign-in replaces User and is saved
 * at once. A token refresh is merged into User, and user data is then asked for, whose answer
 * saves the renewed sign-in.
 */
#include "app/globals/Account.h"
#include "app/globals/Globals.h"
#include "app/globals/cloud/FirebaseAuth.h"
#include "app/globals/cloud/SavedSignIn.h"
#include "engine/SceneRegistry.h"
#include "engine/SceneTree.h"

VELMO_SCENE("app/globals/Account", Account);

// Codes and messages only: no token, password or address reaches the console.
static void print_error(const QString& code, const QString& message) {
    qWarning().noquote() << QStringLiteral("error code: ") + code;
    qWarning().noquote() << QStringLiteral("message: ") + message;
}

Account::Account(QQuickItem* parent) : Node(parent) {}

void Account::_ready() {
    // An existing client is kept, so a second _ready makes neither another client nor double
    // connections.
    if (_client || globals_of(this)->is_remote()) return;
    const auto config = CloudConfig::load(tree());
    if (!config) return;
    _client = new FirebaseAuth(*config);
    _client->set_name(QStringLiteral("Firebase"));
    add_child(_client);
    connect(_client, &FirebaseAuth::login_succeeded, this, &Account::_on_login_succeeded);
    // A new account counts as a sign-in, so both answers share one handler.
    connect(_client, &FirebaseAuth::signup_succeeded, this, &Account::_on_login_succeeded);
    connect(_client, &FirebaseAuth::login_failed, this, &Account::_on_login_failed);
    connect(_client, &FirebaseAuth::signup_failed, this, &Account::_on_signup_failed);
    connect(_client, &FirebaseAuth::token_refresh_failed, this, &Account::_on_token_refresh_failed);
    // print_error is a free function; passing this as context ends the connection together with
    // the account.
    connect(_client, &FirebaseAuth::request_failed, this, &print_error);
    connect(_client, &FirebaseAuth::password_reset_answered, this, &Account::password_reset_answered);
    connect(_client, &FirebaseAuth::userdata_received, this, &Account::_on_userdata_received);
    connect(_client, &FirebaseAuth::logged_out, this, &Account::_on_logged_out);
}

QString Account::saved_sign_in_path() const {
    return QDir(tree()->user_data_dir()).filePath(QLatin1String(SAVED_SIGN_IN_PATH));
}

void Account::sign_in(const QString& email, const QString& password) {
    if (_client) _client->login_with_email_and_password(email, password);
}

void Account::create_account(const QString& email, const QString& password) {
    if (_client) _client->signup_with_email_and_password(email, password);
}

void Account::sign_out() {
    if (_client) _client->logout();
}

void Account::refresh_token() {
    if (_client) _client->refresh_auth();
}

void Account::send_password_reset_email(const QString& email) {
    if (_client) _client->send_password_reset_email(email);
}

void Account::restore_saved_sign_in() {
    if (!_client) return;
    const auto saved = SavedSignIn::read(saved_sign_in_path());
    if (!saved) return;
    // Set before resume, because the refresh answer carries no e-mail and is merged into this
    // record.
    User = QVariantMap{{QStringLiteral("email"), saved->email}};
    _client->resume(saved->refresh_token);
}

void Account::save_sign_in() {
    if (!_client) return;
    const QString email = User.toMap().value(QStringLiteral("email")).toString();
    const QString token = _client->refresh_token();
    // Half a pair could not restore a sign-in, so nothing is written and an earlier file stays.
    if (email.isEmpty() || token.isEmpty()) return;
    SavedSignIn{email, token}.write(saved_sign_in_path());
}

// A token refresh names no e-mail: its record renews the tokens and keeps
// what it does not replace, so the user stays signed in meanwhile.
void Account::_on_login_succeeded(const QVariantMap& user) {
    const bool refresh = !user.contains(QStringLiteral("email"));
    // With User {email, idtoken: old}, an answer {idtoken: new} gives {email, idtoken: new}. An
    // answer that has an e-mail starts from an empty map, so nothing of an earlier user remains.
    QVariantMap merged = refresh && User.typeId() == QMetaType::QVariantMap ? User.toMap() : QVariantMap{};
    for (auto it = user.cbegin(); it != user.cend(); ++it) merged.insert(it.key(), it.value());
    User = merged;
    if (refresh) {
        qInfo("token refresh, get user info");
        _client->get_user_data();
        // A refresh ends here without signed_in; _on_userdata_received saves the new token once
        // the e-mail is confirmed.
        return;
    }
    save_sign_in();
    emit signed_in();
}

void Account::_on_login_failed(const QString& code, const QString& message) {
    print_error(code, message);
    emit sign_in_failed(code, message);
}

void Account::_on_signup_failed(const QString& code, const QString& message) {
    print_error(code, message);
    emit create_account_failed(code, message);
}

// Only a revoked token ends the sign-in. After other failures User and the saved file both stay.
void Account::_on_token_refresh_failed(const QString& code, const QString& message, bool revoked) {
    print_error(code, message);
    if (!revoked) return;   // no service now: the client tries again later
    // The saved sign-in can never work again.
    User = QVariant();
    SavedSignIn::remove(saved_sign_in_path());
}

void Account::_on_userdata_received(const QVariantMap& data) {
    const QString email = data.value(QStringLiteral("email")).toString();
    // An answer that arrives after sign-out finds no user map and is dropped, so it can't bring
    // the user back.
    if (email.isEmpty() || User.typeId() != QMetaType::QVariantMap) return;
    QVariantMap user = User.toMap();
    user.insert(QStringLiteral("email"), email);
    User = user;
    save_sign_in();
}

void Account::_on_logged_out() {
    User = QVariant();
    SavedSignIn::remove(saved_sign_in_path());
}
