#pragma once
// The cloud account of the simulator: the signed-in user, sign-in, account
// creation, sign-out and the sign-in saved for the next start. On the remote
// edition, or without a configured cloud project, there is no client and
// every operation does nothing.
#include "engine/Node.h"
#include <QVariant>

class FirebaseAuth;

class Account : public Node {
    Q_OBJECT
public:
    explicit Account(QQuickItem* parent = nullptr);

    // Nothing, or the user record: "email" once a sign-in is complete,
    // "idtoken" while a sign-in token is held, "localid".
    QVariant User;

    static constexpr const char* SAVED_SIGN_IN_PATH = "auth/session.json";

    // The signed-in user's e-mail; "" when nobody is signed in.
    QString email() const { return User.toMap().value(QStringLiteral("email")).toString(); }

    FirebaseAuth* client() const { return _client; }
    QString saved_sign_in_path() const;

    Q_INVOKABLE void sign_in(const QString& email, const QString& password);
    Q_INVOKABLE void create_account(const QString& email, const QString& password);
    Q_INVOKABLE void sign_out();
    Q_INVOKABLE void refresh_token();
    Q_INVOKABLE void send_password_reset_email(const QString& email);
    // Start-up: takes the saved sign-in as User and renews its token.
    Q_INVOKABLE void restore_saved_sign_in();
    Q_INVOKABLE void save_sign_in();

    void _ready() override;

signals:
    // After a sign-in or account creation whose record holds "email", once saved.
    void signed_in();
    void sign_in_failed(const QString& code, const QString& message);
    void create_account_failed(const QString& code, const QString& message);
    // The cloud's answer to send_password_reset_email: "" taken, else the error code.
    void password_reset_answered(const QString& code);

private:
    void _on_login_succeeded(const QVariantMap& user);
    void _on_login_failed(const QString& code, const QString& message);
    void _on_signup_failed(const QString& code, const QString& message);
    void _on_token_refresh_failed(const QString& code, const QString& message, bool revoked);
    void _on_userdata_received(const QVariantMap& data);
    void _on_logged_out();

    FirebaseAuth* _client = nullptr;   // a child node
};
