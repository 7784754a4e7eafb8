#pragma once
// The cloud client's email/password accounts, over the authentication
// service's REST interface. It holds the session's tokens, refreshes the
// sign-in token on the scene clock before it runs out, and reports every
// outcome as a signal. The refresh token stays inside: the user record it
// reports holds "email" (not after a refresh), "idtoken" and "localid".
#include "app/globals/cloud/CloudConfig.h"
#include "engine/Node.h"

class RestClient;
class Timer;
struct RestReply;
struct SignInReply;

class FirebaseAuth : public Node {
    Q_OBJECT
public:
    explicit FirebaseAuth(const CloudConfig& config, QQuickItem* parent = nullptr);

    // Refresh this long before the sign-in token runs out; retry this long
    // after a refresh that found no service.
    static constexpr double REFRESH_AHEAD_SECONDS = 300.0;
    static constexpr double RETRY_SECONDS = 60.0;

    void login_with_email_and_password(const QString& email, const QString& password);
    void signup_with_email_and_password(const QString& email, const QString& password);
    void send_password_reset_email(const QString& email);
    // Exchanges the refresh token for a new sign-in token.
    void refresh_auth();
    // Takes a saved session's refresh token and refreshes at once.
    void resume(const QString& refresh_token);
    void get_user_data();
    void logout();

    QString refresh_token() const { return _refresh_token; }
    const CloudConfig& config() const { return _config; }
    // Codes by which the service says a refresh token can never work again.
    static bool is_revocation(const QString& code);

signals:
    void login_succeeded(const QVariantMap& user);
    void signup_succeeded(const QVariantMap& user);
    void login_failed(const QString& code, const QString& message);
    void signup_failed(const QString& code, const QString& message);
    void token_refresh_failed(const QString& code, const QString& message, bool revoked);
    // The password-reset mail or the user's data could not be had.
    void request_failed(const QString& code, const QString& message);
    // The reset mail's request was answered: "" when it was taken, else the error code.
    void password_reset_answered(const QString& code);
    void userdata_received(const QVariantMap& data);
    void logged_out();

private:
    engine::Task<> _sign_in(QString operation, QString email, QString password, bool signup);
    engine::Task<> _refresh();
    engine::Task<> _lookup();
    engine::Task<> _reset(QString email);
    void _take_tokens(const SignInReply& answer);

    CloudConfig _config;
    RestClient* _rest;
    Timer* _refresh_timer;
    QString _id_token;
    QString _refresh_token;
    // Bumped by each new session and by logout, so late answers of an
    // earlier session change nothing.
    quint64 _epoch = 0;
};
