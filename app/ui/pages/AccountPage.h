#pragma once
// The account page: the node that puts its model (AccountModel) in the tree,
// fades its panels, and on the simulator signs in to the cloud account,
// creates an account, has a password-reset mail sent and signs out; first
// the Wi-Fi form when the splash page found the simulator offline. Only the
// simulator talks to the cloud; every peer shows the same panel. Passwords
// never leave the peer where they were typed, except a Sign in or Create
// account pressed on a remote, which hands them to the simulator alone.
#include "app/ui/pages/AccountModel.h"
#include "engine/Node.h"
#include "engine/Task.h"
#include <QtQml/qqmlregistration.h>

class Calibration;
class PageSnapshot;
class WifiSetup;

class AccountPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(AccountModel* model READ model CONSTANT)
public:
    explicit AccountPage(QQuickItem* parent = nullptr);

    static constexpr const char* CONFIRM_NAME = "ConfirmSignOut";
    static constexpr const char* SIGN_OUT_TEXT = "Are you sure you want to sign out?";

    // The page after the account page: home when a calibration exists.
    static const char* next_page(const Calibration* calibration);

    AccountModel* model() { return &_model; }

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

    // RPCs without a model command (see the peer table).
    Q_INVOKABLE void _rpc_skip();
    Q_INVOKABLE void _rpc_sign_in(const QString& email, const QString& password);
    Q_INVOKABLE void _rpc_create_account(const QString& email, const QString& password);
    Q_INVOKABLE void _rpc_reset_password_continue();
    Q_INVOKABLE void _rpc_show_sign_out_confirm();
    Q_INVOKABLE void _rpc_sign_out();
    Q_INVOKABLE void _rpc_go_home_after_sign_in();

    void _ready() override;

private:
    enum class Request { None,
                         SignIn,
                         Create,
                         Reset };

    bool _is_simulator() const;
    WifiSetup* _wifi_form() const;
    QQuickItem* _panel_node(const QString& name) const;
    void _fade(const QString& from, const QString& to, const QString& focus_key);
    void _show_now(const QString& name);
    engine::Task<> _focus_later(QString key);
    void _go_on();
    void _on_signed_in();
    void _on_request_failed(const QString& code);
    void _on_reset_answered(const QString& code);
    void _finish_request(const QString& method, const QVariantList& args = {});

    AccountModel _model;
    PageSnapshot* _snapshot;
    bool _going_on = false;
    Request _request = Request::None;
};
