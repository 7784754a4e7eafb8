/*
 * Keeps one cloud session going: a sign-in or a stored refresh token yields new tokens, and a
 * one-shot timer schedules their renewal. The public calls start detached coroutines that send a
 * request and report by signal. These share the two tokens, the timer and _epoch, a counter raised
 * by a successful sign-in, resume() and logout(). Coroutines tied to the session copy it before
 * waiting and drop the answer if it has changed, so a late reply cannot revive a session that was
 * left.
 */
#include "app/globals/cloud/FirebaseAuth.h"
#include "app/globals/cloud/RestClient.h"
#include "app/globals/cloud/SignInReply.h"
#include "engine/Timer.h"
#include <QJsonArray>
#include <QSet>
#include <algorithm>

// The "email" key is left out when the address is unknown, as after a refresh, so receivers must
// not count on it.
static QVariantMap user_record(const QString& email, const QString& id_token, const QString& local_id) {
    QVariantMap user{{QStringLiteral("idtoken"), id_token}, {QStringLiteral("localid"), local_id}};
    if (!email.isEmpty()) user.insert(QStringLiteral("email"), email);
    return user;
}

static QString text(const QJsonObject& o, const char* key) { return o.value(QLatin1String(key)).toString(); }

// Built outside the suspended functions: g++ 12 rejects some braced
// initialisers with literals inside coroutines.
static QVariantMap email_record(const QJsonObject& user) { return {{QStringLiteral("email"), text(user, "email")}}; }

static QJsonObject sign_in_body(const QString& email, const QString& password) {
    return {{QStringLiteral("email"), email}, {QStringLiteral("password"), password}, {QStringLiteral("returnSecureToken"), true}};
}

static QJsonObject reset_body(const QString& email) {
    return {{QStringLiteral("requestType"), QStringLiteral("PASSWORD_RESET")}, {QStringLiteral("email"), email}};
}

static QJsonObject lookup_body(const QString& id_token) { return {{QStringLiteral("idToken"), id_token}}; }

FirebaseAuth::FirebaseAuth(const CloudConfig& config, QQuickItem* parent)
    : Node(parent), _config(config), _rest(new RestClient(this)), _refresh_timer(new Timer) {
    _refresh_timer->set_name(QStringLiteral("RefreshTimer"));
    _refresh_timer->one_shot = true;
    add_child(_refresh_timer);
    connect(_refresh_timer, &Timer::timeout, this, &FirebaseAuth::refresh_auth);
}

// These codes mean the refresh token is of no more use, so _refresh() forgets it; after any other
// failure it keeps the token and tries again.
bool FirebaseAuth::is_revocation(const QString& code) {
    static const QSet<QString> codes{QStringLiteral("INVALID_REFRESH_TOKEN"), QStringLiteral("TOKEN_EXPIRED"),
                                     QStringLiteral("USER_DISABLED"), QStringLiteral("USER_NOT_FOUND"),
                                     QStringLiteral("MISSING_REFRESH_TOKEN")};
    return codes.contains(code);
}

void FirebaseAuth::login_with_email_and_password(const QString& email, const QString& password) {
    engine::detach(_sign_in(QStringLiteral("signInWithPassword"), email, password, false));
}

void FirebaseAuth::signup_with_email_and_password(const QString& email, const QString& password) {
    engine::detach(_sign_in(QStringLiteral("signUp"), email, password, true));
}

// The strings are taken by value because the coroutine outlives the call that started it, and
// references could dangle after the first wait.
engine::Task<> FirebaseAuth::_sign_in(QString operation, QString email, QString password, bool signup) {
    const quint64 epoch = _epoch;
    const RestReply r = co_await _rest->post_json(_config.accounts_endpoint(operation), sign_in_body(email, password));
    if (epoch != _epoch) co_return;   // signed out, or in anew, meanwhile
    const SignInReply a = SignInReply::of_sign_in(r);
    // A refused sign-in leaves _epoch, the tokens and the timer alone, so an existing session goes
    // on.
    if (!a.ok) {
        if (signup) emit signup_failed(a.code, a.message);
        else emit login_failed(a.code, a.message);
        co_return;
    }
    // Raised before the tokens are stored, so other requests still waiting are dropped. If two
    // sign-ins both start at epoch 5, the first to succeed makes it 6 and the second ends without
    // a signal.
    ++_epoch;
    _take_tokens(a);
    const QVariantMap user = user_record(a.email, a.id_token, a.local_id);
    if (signup) emit signup_succeeded(user);
    else emit login_succeeded(user);
}

// Starts a session from a stored token. The old ID token is cleared, so get_user_data() does
// nothing until the refresh succeeds; with an empty refresh token no request is sent and no signal
// follows.
void FirebaseAuth::resume(const QString& refresh_token) {
    ++_epoch;
    _id_token.clear();
    _refresh_token = refresh_token;
    refresh_auth();
}

void FirebaseAuth::refresh_auth() {
    if (_refresh_token.isEmpty()) return;
    // An early call replaces the scheduled one; _refresh() arms the timer again unless the token
    // was revoked.
    _refresh_timer->stop();
    engine::detach(_refresh());
}

// Does not raise _epoch, as the session stays the same and its other requests remain valid.
// Success emits login_succeeded, so listeners hear that signal at each renewal and not just at
// sign-in.
engine::Task<> FirebaseAuth::_refresh() {
    const quint64 epoch = _epoch;
    QUrlQuery form;
    form.addQueryItem(QStringLiteral("grant_type"), QStringLiteral("refresh_token"));
    form.addQueryItem(QStringLiteral("refresh_token"), QString::fromLatin1(QUrl::toPercentEncoding(_refresh_token)));
    const RestReply r = co_await _rest->post_form(_config.token_endpoint(), form);
    if (epoch != _epoch) co_return;
    const SignInReply a = SignInReply::of_refresh(r);
    if (!a.ok) {
        const bool revoked = is_revocation(a.code);
        if (revoked) {
            _id_token.clear();
            _refresh_token.clear();
        } else {
            // The refresh token is kept, so a passing fault such as a lost connection heals
            // without a new sign-in.
            _refresh_timer->start(RETRY_SECONDS);
        }
        emit token_refresh_failed(a.code, a.message, revoked);
        co_return;
    }
    _take_tokens(a);
    // The token service does not name the account's e-mail.
    emit login_succeeded(user_record({}, a.id_token, a.local_id));
}

void FirebaseAuth::_take_tokens(const SignInReply& a) {
    _id_token = a.id_token;
    _refresh_token = a.refresh_token;
    // The lower bound keeps a short token lifetime from giving a tiny or negative delay and so a
    // rapid series of refreshes.
    _refresh_timer->start(std::max(RETRY_SECONDS, a.expires_seconds - REFRESH_AHEAD_SECONDS));
}

void FirebaseAuth::get_user_data() {
    if (_id_token.isEmpty()) return;
    engine::detach(_lookup());
}

engine::Task<> FirebaseAuth::_lookup() {
    const quint64 epoch = _epoch;
    const RestReply r = co_await _rest->post_json(_config.accounts_endpoint(QStringLiteral("lookup")),
                                                  lookup_body(_id_token));
    if (epoch != _epoch) co_return;
    // A missing or empty "users" array falls through these conversions to an empty object, which
    // the next test catches.
    const QJsonObject user = r.body.value(QLatin1String("users")).toArray().at(0).toObject();
    if (!r.ok() || user.isEmpty()) {
        // An answer that succeeded but names no user has no service error to pass on, so it gets a
        // code of its own.
        emit request_failed(r.ok() ? QStringLiteral("MALFORMED_ANSWER") : r.error_code(),
                            r.ok() ? QStringLiteral("the answer holds no user") : r.error_message());
        co_return;
    }
    emit userdata_received(email_record(user));
}

void FirebaseAuth::send_password_reset_email(const QString& email) { engine::detach(_reset(email)); }

// Needs no session, hence no _epoch check. A failure emits request_failed first and then
// password_reset_answered with the code; an empty string there means success.
engine::Task<> FirebaseAuth::_reset(QString email) {
    const RestReply r = co_await _rest->post_json(_config.accounts_endpoint(QStringLiteral("sendOobCode")), reset_body(email));
    if (!r.ok()) emit request_failed(r.error_code(), r.error_message());
    emit password_reset_answered(r.ok() ? QString() : r.error_code());
}

// Purely local: no request goes out. The signal comes last, so its receivers find the tokens
// cleared and the timer stopped.
void FirebaseAuth::logout() {
    ++_epoch;
    _id_token.clear();
    _refresh_token.clear();
    _refresh_timer->stop();
    emit logged_out();
}
