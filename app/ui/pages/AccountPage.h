#pragma once
// The account page: signs the simulator in to its cloud account, creates an
// account, has a password-reset mail sent and signs out; first the Wi-Fi form
// when the splash page found the simulator offline. Only the simulator talks
// to the cloud; every peer shows the same panel. Passwords never leave the
// peer where they were typed, except a Sign in or Create account pressed on a
// remote, which hands them to the simulator alone.
#include "engine/Node.h"
#include "engine/Task.h"
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class Calibration;
class WifiSetup;

class AccountPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString panel READ panel NOTIFY panel_changed)
    Q_PROPERTY(QString email READ email NOTIFY email_changed)
    Q_PROPERTY(QString status_text READ status_text NOTIFY status_text_changed)
    Q_PROPERTY(bool pending READ pending NOTIFY pending_changed)
    Q_PROPERTY(bool cloud_ready READ cloud_ready NOTIFY cloud_ready_changed)
    // The mirrored e-mail fields by key ("sign_in_email", "create_email", "reset_email").
    Q_PROPERTY(QVariantMap field_texts READ field_texts NOTIFY field_texts_changed)
public:
    explicit AccountPage(QQuickItem* parent = nullptr);

    static constexpr const char* SIGN_IN_EMAIL = "sign_in_email";
    static constexpr const char* CREATE_EMAIL = "create_email";
    static constexpr const char* RESET_EMAIL = "reset_email";
    static constexpr const char* CONFIRM_NAME = "ConfirmSignOut";
    static constexpr const char* SIGN_OUT_TEXT = "Are you sure you want to sign out?";
    static constexpr const char* RESET_SENT_TEXT = "If an account exists for this address, an e-mail has been sent.";
    static constexpr const char* MISMATCH_TEXT = "The passwords do not match.";
    static constexpr int MAX_FIELD_LENGTH = 320;   // the longest e-mail address

    // What the page does when it opens, from this peer's own state.
    struct Opening {
        QString panel;   // the panel shown first
        bool go_on;      // straight on to the next page, as after a sign-in
        bool scan;       // the Wi-Fi form scans at once
    };
    static Opening decide(bool signed_in, bool booted, bool checked, bool online, bool has_wifi_form, bool remote);
    // The page after the account page: home when a calibration exists.
    static const char* next_page(const Calibration* calibration);

    QString panel() const { return _panel; }
    QString email() const { return _email; }
    QString status_text() const { return _status; }
    bool pending() const { return _pending; }
    bool cloud_ready() const { return _cloud_ready; }
    QVariantMap field_texts() const { return _fields; }
    QVariantMap account_state() const;

    // From the layout; the passwords come from this peer's own fields.
    Q_INVOKABLE void _on_field_edited(const QString& key, const QString& text, int caret);
    Q_INVOKABLE void _on_sign_in_button_up(const QString& password);
    Q_INVOKABLE void _on_create_button_up(const QString& password, const QString& password2);
    Q_INVOKABLE void _on_reset_button_up();
    Q_INVOKABLE void _on_show_create_button_up();
    Q_INVOKABLE void _on_show_reset_button_up();
    Q_INVOKABLE void _on_back_button_up();
    Q_INVOKABLE void _on_continue_button_up();
    Q_INVOKABLE void _on_sign_out_button_up();
    Q_INVOKABLE void _on_skip_button_up();
    Q_INVOKABLE void _on_confirm_action(const QString& action);

    // RPCs: any peer, run on the caller too, reliable.
    Q_INVOKABLE void _rpc_set_field_text(const QString& key, const QString& text, int caret);
    Q_INVOKABLE void _rpc_skip();
    Q_INVOKABLE void _rpc_show_create_account();
    Q_INVOKABLE void _rpc_show_reset_password();
    Q_INVOKABLE void _rpc_show_sign_in(const QString& from);
    Q_INVOKABLE void _rpc_sign_in(const QString& email, const QString& password);
    Q_INVOKABLE void _rpc_create_account(const QString& email, const QString& password);
    Q_INVOKABLE void _rpc_show_verify_account();
    Q_INVOKABLE void _rpc_reset_password_continue();
    Q_INVOKABLE void _rpc_show_verify_reset();
    Q_INVOKABLE void _rpc_show_status(const QString& text);
    Q_INVOKABLE void _rpc_show_sign_out_confirm();
    Q_INVOKABLE void _rpc_sign_out();
    Q_INVOKABLE void _rpc_go_home_after_sign_in();
    Q_INVOKABLE void _rpc_request_account_state();
    Q_INVOKABLE void _rpc_apply_account_state(const QVariantMap& state);

    void _ready() override;

signals:
    void panel_changed();
    void email_changed();
    void status_text_changed();
    void pending_changed();
    void cloud_ready_changed();
    void field_texts_changed();
    // The field of that key takes focus / puts its caret there if it has focus.
    void focus_requested(const QString& key);
    void caret_requested(const QString& key, int column);

private:
    enum class Request { None,
                         SignIn,
                         Create,
                         Reset };

    bool _from_simulator() const;
    bool _is_simulator() const;
    WifiSetup* _wifi_form() const;
    QQuickItem* _panel_node(const QString& name) const;
    void _swap(const QString& from, const QString& to, const char* focus_key);
    void _show_now(const QString& name);
    engine::Task<> _focus_later(QString key);
    void _go_on();
    void _on_signed_in();
    void _on_wifi_connected();
    void _on_request_failed(const QString& code);
    void _on_reset_answered(const QString& code);
    void _finish_request(const QString& method, const QVariantList& args = {});
    void _set_panel(const QString& name);
    void _set_email(const QString& email);
    void _set_status(const QString& text);
    void _set_pending(bool on);

    QString _panel = QStringLiteral("Empty");
    QString _email;
    QString _status;
    bool _pending = false;
    bool _cloud_ready = false;
    QVariantMap _fields;
    bool _guard = false;
    bool _going_on = false;
    Request _request = Request::None;
};
