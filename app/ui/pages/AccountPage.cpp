#include "app/ui/pages/AccountPage.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Account.h"
#include "app/globals/Calibration.h"
#include "app/globals/Constants.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "app/globals/cloud/CloudErrorText.h"
#include "app/ui/components/ConfirmSpawner.h"
#include "app/ui/components/WifiSetup.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"

static const QStringList PANELS{QStringLiteral("Empty"), QStringLiteral("WifiSetup"),
                                QStringLiteral("SignIn"), QStringLiteral("CreateAccount"),
                                QStringLiteral("VerifyAccount"), QStringLiteral("ResetPassword"),
                                QStringLiteral("VerifyReset"), QStringLiteral("SignedIn")};

VELMO_LAYOUT_PATHS(ScenePaths::ACCOUNT, {"Empty", "WifiSetup", "SignIn", "CreateAccount", "VerifyAccount",
                                         "ResetPassword", "VerifyReset", "SignedIn", "ConfirmSpawner"});

AccountPage::AccountPage(QQuickItem* parent) : Node(parent) {
    for (const char* name : {"_rpc_set_field_text", "_rpc_skip", "_rpc_show_create_account", "_rpc_show_reset_password",
                             "_rpc_show_sign_in", "_rpc_sign_in", "_rpc_create_account", "_rpc_show_verify_account",
                             "_rpc_reset_password_continue", "_rpc_show_verify_reset", "_rpc_show_status",
                             "_rpc_show_sign_out_confirm", "_rpc_sign_out", "_rpc_go_home_after_sign_in",
                             "_rpc_request_account_state", "_rpc_apply_account_state"})
        rpc_config(QLatin1String(name), RpcMode::AnyPeer, true, true);
}

AccountPage::Opening AccountPage::decide(bool signed_in, bool booted, bool checked, bool online, bool has_wifi_form,
                                         bool remote) {
    if (remote) return {QStringLiteral("SignIn"), false, false};
    if (signed_in) return booted ? Opening{QStringLiteral("SignedIn"), false, false} : Opening{QStringLiteral("Empty"), true, false};
    if (checked && !online && has_wifi_form) return {QStringLiteral("WifiSetup"), false, true};
    return {QStringLiteral("SignIn"), false, false};
}

const char* AccountPage::next_page(const Calibration* calibration) {
    return calibration && calibration->has_calibration() ? ScenePaths::HOME : ScenePaths::CALIBRATION;
}

bool AccountPage::_is_simulator() const {
    const Globals* g = globals_of(this);
    return g && g->is_main();
}

// Answers count only from peer 1, or from the simulator's own local call.
bool AccountPage::_from_simulator() const {
    const int sender = multiplayer()->get_remote_sender_id();
    return sender == 1 || (sender == 0 && _is_simulator());
}

WifiSetup* AccountPage::_wifi_form() const { return qobject_cast<WifiSetup*>(_panel_node(QStringLiteral("WifiSetup"))); }

QQuickItem* AccountPage::_panel_node(const QString& name) const { return required<QQuickItem>(name); }

void AccountPage::_ready() {
    Main* m = main_of(this);
    ::Account* account = m ? m->Account.data() : nullptr;
    const bool remote = !_is_simulator();
    if (account && !remote) {
        connect(account, &::Account::signed_in, this, &AccountPage::_on_signed_in, Qt::UniqueConnection);
        connect(account, &::Account::sign_in_failed, this, [this](const QString& code) { _on_request_failed(code); });
        connect(account, &::Account::create_account_failed, this, [this](const QString& code) { _on_request_failed(code); });
        connect(account, &::Account::password_reset_answered, this, &AccountPage::_on_reset_answered);
        _cloud_ready = account->client() != nullptr;
        emit cloud_ready_changed();
    }
    const QString user_email = account ? account->User.toMap().value(QStringLiteral("email")).toString() : QString();
    const ::Flags* flags = m ? m->Flags.data() : nullptr;
    WifiSetup* wifi = _wifi_form();
    if (wifi) connect(wifi, &WifiSetup::wifi_connected, this, &AccountPage::_on_wifi_connected, Qt::UniqueConnection);
    const Opening o = decide(!user_email.isEmpty(), flags && flags->booted, flags && flags->internet_checked,
                             flags && flags->internet_online, wifi != nullptr, remote);
    if (o.go_on) {
        _on_signed_in();
        return;
    }
    if (o.panel == QLatin1String("SignedIn")) {
        _set_email(user_email);
        _show_now(o.panel);
        return;
    }
    _swap(QStringLiteral("Empty"), o.panel, nullptr);
    if (o.panel == QLatin1String("SignIn")) emit focus_requested(QLatin1String(SIGN_IN_EMAIL));
    if (o.scan) wifi->start_scan();
    // A remote shows what the simulator shows: its panel, e-mail and status.
    if (remote) {
        tree()->call_deferred(this, [this] {
            if (multiplayer()->has_multiplayer_peer() && !multiplayer()->is_server())
                rpc_id(1, QStringLiteral("_rpc_request_account_state"));
        });
    }
}

QVariantMap AccountPage::account_state() const {
    return {{QStringLiteral("panel"), _panel},
            {QStringLiteral("email"), _email},
            {QStringLiteral("status"), _status},
            {QStringLiteral("pending"), _pending},
            {QStringLiteral("cloud_ready"), _cloud_ready}};
}

// Panel changes fade through Main; focus follows once the change has begun
// its fade-in.
void AccountPage::_swap(const QString& from, const QString& to, const char* focus_key) {
    if (_panel != from) return;
    _set_panel(to);
    if (Main* m = main_of(this)) engine::detach(m->change_form(_panel_node(from), _panel_node(to)));
    if (focus_key) engine::detach(_focus_later(QLatin1String(focus_key)));
}

void AccountPage::_show_now(const QString& name) {
    _set_panel(name);
    for (const QString& p : PANELS) {
        if (QQuickItem* n = _panel_node(p)) {
            n->setVisible(p == name);
            n->setOpacity(1.0);
        }
    }
}

engine::Task<> AccountPage::_focus_later(QString key) {
    co_await wait_seconds(Constants::SCENE_CHANGE_TIME);
    emit focus_requested(key);
}

void AccountPage::_on_field_edited(const QString& key, const QString& text, int caret) {
    if (!_guard) rpc(QStringLiteral("_rpc_set_field_text"), {key, text, caret});
}

void AccountPage::_rpc_set_field_text(const QString& key, const QString& text, int caret) {
    static const QStringList keys{QLatin1String(SIGN_IN_EMAIL), QLatin1String(CREATE_EMAIL), QLatin1String(RESET_EMAIL)};
    if (!keys.contains(key) || text.size() > MAX_FIELD_LENGTH) return;
    _guard = true;
    if (_fields.value(key).toString() != text) {
        _fields[key] = text;
        emit field_texts_changed();
    }
    // The peer where it was typed has the text and its caret already.
    if (multiplayer()->get_remote_sender_id() != 0) emit caret_requested(key, qBound(0, caret, int(text.size())));
    _guard = false;
}

void AccountPage::_on_skip_button_up() { rpc(QStringLiteral("_rpc_skip")); }
void AccountPage::_rpc_skip() { _go_on(); }

void AccountPage::_go_on() {
    if (_going_on) return;
    _going_on = true;
    if (Main* m = main_of(this)) engine::detach(m->change_scene(QLatin1String(next_page(m->Calibration.data())), false));
}

void AccountPage::_on_show_create_button_up() { rpc(QStringLiteral("_rpc_show_create_account")); }
void AccountPage::_on_show_reset_button_up() { rpc(QStringLiteral("_rpc_show_reset_password")); }
void AccountPage::_on_back_button_up() { rpc(QStringLiteral("_rpc_show_sign_in"), {_panel}); }

// After a creation the new user is signed in: VerifyAccount's continue goes
// on as after a sign-in.
void AccountPage::_on_continue_button_up() {
    if (_panel == QLatin1String("VerifyAccount") && !_email.isEmpty()) rpc(QStringLiteral("_rpc_skip"));
    else rpc(QStringLiteral("_rpc_show_sign_in"), {_panel});
}

void AccountPage::_rpc_show_create_account() {
    _set_status({});
    _swap(QStringLiteral("SignIn"), QStringLiteral("CreateAccount"), CREATE_EMAIL);
}

void AccountPage::_rpc_show_reset_password() {
    _set_status({});
    _swap(QStringLiteral("SignIn"), QStringLiteral("ResetPassword"), RESET_EMAIL);
}

void AccountPage::_rpc_show_sign_in(const QString& from) {
    static const QStringList known{QStringLiteral("CreateAccount"), QStringLiteral("ResetPassword"),
                                   QStringLiteral("VerifyAccount"), QStringLiteral("VerifyReset")};
    _set_status({});
    _swap(known.contains(from) ? from : QStringLiteral("Empty"), QStringLiteral("SignIn"), SIGN_IN_EMAIL);
}

// Sign in and Create account reach the simulator alone: a remote sends them
// to peer 1, the simulator runs them locally.
void AccountPage::_on_sign_in_button_up(const QString& password) {
    if (_pending || !_cloud_ready) return;
    _set_pending(true);
    rpc_id(1, QStringLiteral("_rpc_sign_in"), {_fields.value(QLatin1String(SIGN_IN_EMAIL)).toString(), password});
}

void AccountPage::_on_create_button_up(const QString& password, const QString& password2) {
    if (_pending || !_cloud_ready) return;
    if (password != password2) {
        _set_status(QLatin1String(MISMATCH_TEXT));
        return;
    }
    _set_pending(true);
    rpc_id(1, QStringLiteral("_rpc_create_account"), {_fields.value(QLatin1String(CREATE_EMAIL)).toString(), password});
}

void AccountPage::_on_reset_button_up() {
    if (_pending || !_cloud_ready) return;
    _set_pending(true);
    rpc_id(1, QStringLiteral("_rpc_reset_password_continue"));
}

void AccountPage::_rpc_sign_in(const QString& email, const QString& password) {
    Main* m = main_of(this);
    if (!_is_simulator() || _request != Request::None || !m || !m->Account) return;
    _request = Request::SignIn;
    _set_pending(true);
    m->Account->sign_in(email, password);
}

void AccountPage::_rpc_create_account(const QString& email, const QString& password) {
    Main* m = main_of(this);
    if (!_is_simulator() || _request != Request::None || !m || !m->Account) return;
    _request = Request::Create;
    _set_pending(true);
    m->Account->create_account(email, password);
}

void AccountPage::_rpc_reset_password_continue() {
    Main* m = main_of(this);
    if (!_is_simulator() || _request != Request::None || !m || !m->Account) return;
    _request = Request::Reset;
    _set_pending(true);
    m->Account->send_password_reset_email(_fields.value(QLatin1String(RESET_EMAIL)).toString());
}

// Ends the simulator's request and tells every peer its outcome.
void AccountPage::_finish_request(const QString& method, const QVariantList& args) {
    _request = Request::None;
    rpc(method, args);
}

void AccountPage::_on_request_failed(const QString& code) {
    if (_request == Request::SignIn || _request == Request::Create)
        _finish_request(QStringLiteral("_rpc_show_status"), {CloudErrorText::sentence(code)});
}

// Whether an account exists is not told; only a failure to reach the service is.
void AccountPage::_on_reset_answered(const QString& code) {
    if (_request != Request::Reset) return;
    if (code == QLatin1String(CloudErrorText::NETWORK_ERROR))
        _finish_request(QStringLiteral("_rpc_show_status"), {CloudErrorText::sentence(code)});
    else
        _finish_request(QStringLiteral("_rpc_show_verify_reset"));
}

void AccountPage::_rpc_show_status(const QString& text) {
    if (!_from_simulator()) return;
    _set_pending(false);
    _set_status(text.left(MAX_FIELD_LENGTH));
}

void AccountPage::_rpc_show_verify_account() {
    if (!_from_simulator()) return;
    _set_pending(false);
    _set_status({});
    _swap(QStringLiteral("CreateAccount"), QStringLiteral("VerifyAccount"), nullptr);
}

void AccountPage::_rpc_show_verify_reset() {
    if (!_from_simulator()) return;
    _set_pending(false);
    _set_status(QLatin1String(RESET_SENT_TEXT));
    _swap(QStringLiteral("ResetPassword"), QStringLiteral("VerifyReset"), nullptr);
}

// A creation shows VerifyAccount first; a sign-in goes on at once.
void AccountPage::_on_signed_in() {
    Main* m = main_of(this);
    const QString email = m && m->Account ? m->Account->User.toMap().value(QStringLiteral("email")).toString() : QString();
    const Request was = std::exchange(_request, Request::None);
    if (was == Request::Create) {
        _set_email(email);
        rpc(QStringLiteral("_rpc_apply_account_state"), {QVariantMap{{QStringLiteral("email"), email}}});
        rpc(QStringLiteral("_rpc_show_verify_account"));
        return;
    }
    if (multiplayer()->has_multiplayer_peer()) rpc(QStringLiteral("_rpc_go_home_after_sign_in"));
    else _rpc_go_home_after_sign_in();
}

void AccountPage::_rpc_go_home_after_sign_in() {
    if (_from_simulator()) _go_on();
}

void AccountPage::_on_wifi_connected() {
    _swap(QStringLiteral("WifiSetup"), QStringLiteral("SignIn"), nullptr);
    emit focus_requested(QLatin1String(SIGN_IN_EMAIL));
}

void AccountPage::_on_sign_out_button_up() { rpc(QStringLiteral("_rpc_show_sign_out_confirm")); }

void AccountPage::_rpc_show_sign_out_confirm() {
    auto* spawner = required<ConfirmSpawner>(QStringLiteral("ConfirmSpawner"));
    if (!spawner || spawner->find_dialog(QLatin1String(CONFIRM_NAME))) return;
    spawner->ask({{QStringLiteral("text"), QLatin1String(SIGN_OUT_TEXT)},
                  {QStringLiteral("action"), QStringLiteral("sign_out")},
                  {QStringLiteral("name"), QLatin1String(CONFIRM_NAME)}});
}

// OK reaches every peer through the dialog: each signs out locally once.
void AccountPage::_on_confirm_action(const QString& action) {
    if (action == QLatin1String("sign_out")) _rpc_sign_out();
}

void AccountPage::_rpc_sign_out() {
    if (_panel != QLatin1String("SignedIn")) return;
    Main* m = main_of(this);
    if (_is_simulator() && m && m->Account) m->Account->sign_out();
    _set_email({});
    _swap(QStringLiteral("SignedIn"), QStringLiteral("SignIn"), SIGN_IN_EMAIL);
}

void AccountPage::_rpc_request_account_state() {
    const int sender = multiplayer()->get_remote_sender_id();
    if (!_is_simulator() || sender <= 1) return;
    rpc_id(sender, QStringLiteral("_rpc_apply_account_state"), {account_state()});
}

// Keys missing from the state are left as they are.
void AccountPage::_rpc_apply_account_state(const QVariantMap& state) {
    if (!_from_simulator() || _is_simulator()) return;
    if (state.contains(QStringLiteral("email"))) _set_email(state.value(QStringLiteral("email")).toString().left(MAX_FIELD_LENGTH));
    if (state.contains(QStringLiteral("status"))) _set_status(state.value(QStringLiteral("status")).toString().left(MAX_FIELD_LENGTH));
    if (state.contains(QStringLiteral("pending"))) _set_pending(state.value(QStringLiteral("pending")).toBool());
    if (state.contains(QStringLiteral("cloud_ready"))) {
        const bool ready = state.value(QStringLiteral("cloud_ready")).toBool();
        if (ready != _cloud_ready) {
            _cloud_ready = ready;
            emit cloud_ready_changed();
        }
    }
    const QString panel = state.value(QStringLiteral("panel")).toString();
    if (PANELS.contains(panel) && panel != _panel) _show_now(panel);
}

void AccountPage::_set_panel(const QString& name) {
    if (_panel == name) return;
    _panel = name;
    emit panel_changed();
}

void AccountPage::_set_email(const QString& email) {
    if (_email == email) return;
    _email = email;
    emit email_changed();
}

void AccountPage::_set_status(const QString& text) {
    if (_status == text) return;
    _status = text;
    emit status_text_changed();
}

void AccountPage::_set_pending(bool on) {
    if (_pending == on) return;
    _pending = on;
    emit pending_changed();
}
