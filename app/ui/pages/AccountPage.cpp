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
#include "app/ui/mirrors/ConfirmAsk.h"
#include "app/ui/mirrors/PageSnapshot.h"
#include "engine/LayoutPaths.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"

VELMO_LAYOUT_PATHS(ScenePaths::ACCOUNT, {"Empty", "WifiSetup", "SignIn", "CreateAccount", "VerifyAccount",
                                         "ResetPassword", "VerifyReset", "SignedIn", "ConfirmSpawner"});

AccountPage::AccountPage(QQuickItem* parent)
    : Node(parent),
      _snapshot(new PageSnapshot(this, "_rpc_apply_account_state", [this] { return _model.state(); },
                                 [this](const QVariantMap& s) { _model.take_whole(s); })) {
    // A keystroke is taken where it was typed before it is sent, so it is never sent back.
    using R = PeerRole;
    peer_table({
        {"_rpc_set_field_text", R::AnyPeer, false, &_model, "set_field_text"},
        {"_rpc_skip", R::AnyPeer, true},
        {"_rpc_show_create_account", R::AnyPeer, true, &_model, "show_create_account"},
        {"_rpc_show_reset_password", R::AnyPeer, true, &_model, "show_reset_password"},
        {"_rpc_show_sign_in", R::AnyPeer, true, &_model, "show_sign_in"},
        {"_rpc_sign_in", R::ToSimulator, false},
        {"_rpc_create_account", R::ToSimulator, false},
        {"_rpc_reset_password_continue", R::ToSimulator, false},
        {"_rpc_show_verify_account", R::Simulator, true, &_model, "show_verify_account"},
        {"_rpc_show_verify_reset", R::Simulator, true, &_model, "show_verify_reset"},
        {"_rpc_show_status", R::Simulator, true, &_model, "show_status"},
        {"_rpc_show_sign_out_confirm", R::AnyPeer, true},
        {"_rpc_sign_out", R::AnyPeer, true},
        {"_rpc_go_home_after_sign_in", R::Simulator, true},
        {"_rpc_request_account_state", R::ToSimulator, false, _snapshot, "request"},
        {"_rpc_apply_account_state", R::Simulator, false, _snapshot, "apply"},
    });
    connect(&_model, &AccountModel::swap_started, this, &AccountPage::_fade);
    connect(&_model, &AccountModel::panel_taken, this, &AccountPage::_show_now);
}

const char* AccountPage::next_page(const Calibration* calibration) {
    return calibration && calibration->has_calibration() ? ScenePaths::HOME : ScenePaths::CALIBRATION;
}

bool AccountPage::_is_simulator() const {
    const Globals* g = globals_of(this);
    return g && g->is_main();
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
        _model.set_cloud_ready(account->client() != nullptr);
    }
    const QString user_email = account ? account->email() : QString();
    const ::Flags* flags = m ? m->Flags.data() : nullptr;
    WifiSetup* wifi = _wifi_form();
    // Online at last: every peer goes on from the Wi-Fi form to the sign-in.
    if (wifi) connect(wifi, &WifiSetup::wifi_connected, this, [this] { rpc(QStringLiteral("_rpc_show_sign_in"), {QStringLiteral("WifiSetup")}); });
    const AccountModel::Opening o = AccountModel::decide(!user_email.isEmpty(), flags && flags->booted, flags && flags->internet_checked,
                                                         flags && flags->internet_online, wifi != nullptr, remote);
    if (o.go_on) {
        _on_signed_in();
        return;
    }
    if (o.panel == QLatin1String("SignedIn")) {
        _model.set_email(user_email);
        _model.take_whole({{QStringLiteral("panel"), o.panel}});
        return;
    }
    _model.swap(QStringLiteral("Empty"), o.panel);
    if (o.panel == QLatin1String("SignIn")) emit _model.focus_requested(QLatin1String(AccountModel::SIGN_IN_EMAIL));
    if (o.scan) wifi->start_scan();
    // A remote shows what the simulator shows: its panel, e-mail and status.
    if (remote) _snapshot->ask("_rpc_request_account_state");
}

// Panel changes fade through Main; focus follows once the change has begun
// its fade-in.
void AccountPage::_fade(const QString& from, const QString& to, const QString& focus_key) {
    if (Main* m = main_of(this)) engine::detach(m->change_form(_panel_node(from), _panel_node(to)));
    if (!focus_key.isEmpty()) engine::detach(_focus_later(focus_key));
}

// A panel taken whole ends every fade still running here and shows alone.
void AccountPage::_show_now(const QString& name) {
    QList<QQuickItem*> panels;
    for (const QString& p : AccountModel::PANELS) panels << _panel_node(p);
    if (Main* m = main_of(this)) m->settle_forms(panels, _panel_node(name));
}

engine::Task<> AccountPage::_focus_later(QString key) {
    co_await wait_seconds(Constants::SCENE_CHANGE_TIME);
    emit _model.focus_requested(key);
}

void AccountPage::_on_field_edited(const QString& key, const QString& text, int caret) {
    if (_model.edit(key, text)) rpc(QStringLiteral("_rpc_set_field_text"), {key, text, caret});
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
void AccountPage::_on_back_button_up() { rpc(QStringLiteral("_rpc_show_sign_in"), {_model.panel()}); }

// After a creation the new user is signed in: VerifyAccount's continue goes
// on as after a sign-in.
void AccountPage::_on_continue_button_up() {
    if (_model.panel() == QLatin1String("VerifyAccount") && !_model.email().isEmpty()) rpc(QStringLiteral("_rpc_skip"));
    else rpc(QStringLiteral("_rpc_show_sign_in"), {_model.panel()});
}

// Sign in and Create account reach the simulator alone.
void AccountPage::_on_sign_in_button_up(const QString& password) {
    if (_model.pending() || !_model.cloud_ready()) return;
    _model.set_pending(true);
    rpc(QStringLiteral("_rpc_sign_in"), {_model.field(AccountModel::SIGN_IN_EMAIL), password});
}

void AccountPage::_on_create_button_up(const QString& password, const QString& password2) {
    if (_model.pending() || !_model.cloud_ready()) return;
    if (password != password2) {
        _model.set_status(QLatin1String(AccountModel::MISMATCH_TEXT));
        return;
    }
    _model.set_pending(true);
    rpc(QStringLiteral("_rpc_create_account"), {_model.field(AccountModel::CREATE_EMAIL), password});
}

void AccountPage::_on_reset_button_up() {
    if (_model.pending() || !_model.cloud_ready()) return;
    _model.set_pending(true);
    rpc(QStringLiteral("_rpc_reset_password_continue"));
}

void AccountPage::_rpc_sign_in(const QString& email, const QString& password) {
    Main* m = main_of(this);
    if (_request != Request::None || !m || !m->Account) return;
    _request = Request::SignIn;
    _model.set_pending(true);
    m->Account->sign_in(email, password);
}

void AccountPage::_rpc_create_account(const QString& email, const QString& password) {
    Main* m = main_of(this);
    if (_request != Request::None || !m || !m->Account) return;
    _request = Request::Create;
    _model.set_pending(true);
    m->Account->create_account(email, password);
}

void AccountPage::_rpc_reset_password_continue() {
    Main* m = main_of(this);
    if (_request != Request::None || !m || !m->Account) return;
    _request = Request::Reset;
    _model.set_pending(true);
    m->Account->send_password_reset_email(_model.field(AccountModel::RESET_EMAIL));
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

// A creation shows VerifyAccount first; a sign-in goes on at once.
void AccountPage::_on_signed_in() {
    Main* m = main_of(this);
    const QString email = m && m->Account ? m->Account->email() : QString();
    const Request was = std::exchange(_request, Request::None);
    if (was == Request::Create) {
        _model.set_email(email);
        rpc(QStringLiteral("_rpc_apply_account_state"), {QVariantMap{{QStringLiteral("email"), email}}});
        rpc(QStringLiteral("_rpc_show_verify_account"));
        return;
    }
    rpc(QStringLiteral("_rpc_go_home_after_sign_in"));
}

void AccountPage::_rpc_go_home_after_sign_in() { _go_on(); }

void AccountPage::_on_sign_out_button_up() { rpc(QStringLiteral("_rpc_show_sign_out_confirm")); }

void AccountPage::_rpc_show_sign_out_confirm() {
    auto* spawner = required<ConfirmSpawner>(QStringLiteral("ConfirmSpawner"));
    if (!spawner || spawner->find_dialog(QLatin1String(CONFIRM_NAME))) return;
    ConfirmAsk::ask(this, {{QStringLiteral("text"), QLatin1String(SIGN_OUT_TEXT)},
                           {QStringLiteral("action"), QStringLiteral("sign_out")},
                           {QStringLiteral("name"), QLatin1String(CONFIRM_NAME)}});
}

// OK reaches every peer through the dialog: each signs out locally once.
void AccountPage::_on_confirm_action(const QString& action) {
    if (action == QLatin1String("sign_out")) _rpc_sign_out();
}

void AccountPage::_rpc_sign_out() {
    if (_model.panel() != QLatin1String("SignedIn")) return;
    Main* m = main_of(this);
    if (_is_simulator() && m && m->Account) m->Account->sign_out();
    _model.set_email({});
    _model.swap(QStringLiteral("SignedIn"), QStringLiteral("SignIn"), AccountModel::SIGN_IN_EMAIL);
}
