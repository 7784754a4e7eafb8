#include "app/ui/pages/SettingsPage.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Globals.h"
#include "app/globals/Network.h"
#include "app/globals/Settings.h"
#include "app/settings/InstallerAddress.h"
#include "app/settings/NetworkSettingsCheck.h"
#include "app/settings/QrCode.h"
#include "app/ui/components/ConfirmSpawner.h"
#include "app/ui/mirrors/ConfirmAsk.h"
#include "app/ui/mirrors/PageSnapshot.h"
#include "engine/LayoutPaths.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/SceneTree.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThreadPool>

VELMO_LAYOUT_PATHS(ScenePaths::SETTINGS, {"Timing", "Calibration", "Remote", "Sensor", "Info", "ConfirmSpawner",
                                          SettingsPage::QR_PATH});

SettingsPage::SettingsPage(QQuickItem* parent)
    : Node(parent),
      _snapshot(new PageSnapshot(this, "_rpc_apply_form_state", [this] { return _model.state(); },
                                 [this](const QVariantMap& s) { _take_whole(s); })) {
    quit_function = [] { QCoreApplication::quit(); };
    // An edit is taken on the peer where it was made before it is sent, so
    // it is never sent back. The reset runs only from each peer's own
    // confirmation, so it is no RPC that a peer could call.
    using R = PeerRole;
    peer_table({
        {"_rpc_go_to_timing", R::AnyPeer, true},
        {"_rpc_go_to_calibration", R::AnyPeer, true},
        {"_rpc_go_to_remote", R::AnyPeer, true},
        {"_rpc_go_to_sensor", R::AnyPeer, true},
        {"_rpc_go_to_info", R::AnyPeer, true},
        {"_rpc_done", R::ToSimulator, false},
        {"_rpc_go_to_calibration_scene", R::ToSimulator, false},
        {"_rpc_go_to_calibration_test", R::ToSimulator, false},
        {"_rpc_leave", R::Simulator, true},
        {"_rpc_show_refusal", R::Simulator, false},
        {"_rpc_show_reset_confirm", R::AnyPeer, true},
        {"_rpc_show_quit_confirm", R::AnyPeer, true},
        {"_rpc_quit_app", R::Simulator, true},
        {"_rpc_set_setting", R::AnyPeer, false, &_model, "set_setting"},
        {"_rpc_set_port_field", R::AnyPeer, false, &_model, "set_port_field"},
        {"_rpc_set_server_name", R::AnyPeer, false, &_model, "set_server_name"},
        {"_rpc_request_form_state", R::ToSimulator, false, _snapshot, "request"},
        {"_rpc_apply_form_state", R::Simulator, false, _snapshot, "apply"},
    });
}

// ---- layout ----------------------------------------------------------------

QQuickItem* SettingsPage::panel(const QString& name) const { return get_node_or_null(name); }

QQuickItem* SettingsPage::_get_active_panel() const {
    for (const char* p : SettingsModel::PANELS)
        if (QQuickItem* item = panel(QLatin1String(p)); item && item->isVisible()) return item;
    return nullptr;
}

QString SettingsPage::_get_reset_panel_label() const {
    const QQuickItem* p = _get_active_panel();
    return p ? p->objectName().toLower() : QStringLiteral("settings");
}

// ---- opening ---------------------------------------------------------------

void SettingsPage::_ready() {
    if (auto* spawner = get<ConfirmSpawner>(QStringLiteral("ConfirmSpawner"))) spawner->use_name = true;
    if (QQuickItem* p = _get_active_panel()) _model.set_active_panel(p->objectName());
    Main* m = main_of(this);
    if (m && m->Network) _model.load(m->Network->get_settings(), true);
    if (m && m->Settings) _model.load(m->Settings->get_values(), false);
    _apply_system_info();
    const Globals* g = globals_of(this);
    _qr_column_visible = g && g->is_main();
    emit system_info_changed();
    // A remote shows what the simulator's page holds now, not its copy from joining.
    _snapshot->ask("_rpc_request_form_state");
}

void SettingsPage::_apply_system_info() {
    Main* m = main_of(this);
    if (!m || !m->Network) return;
    _local_ip = m->Network->get_local_ip();
    _version_text = m->Network->config().app_version.isEmpty() ? QStringLiteral("0.0.0") : m->Network->config().app_version;
    emit system_info_changed();
}

// The simulator's whole page replaces this peer's: its values, and its panel
// shown at once, ending any swap still running here.
void SettingsPage::_take_whole(const QVariantMap& state) {
    _model.take_whole(state);
    _queued_panel.clear();
    QList<QQuickItem*> panels;
    for (const char* p : SettingsModel::PANELS) panels << panel(QLatin1String(p));
    if (Main* m = main_of(this)) m->settle_forms(panels, panel(_model.active_panel()));
}

// ---- handlers --------------------------------------------------------------

void SettingsPage::_on_timing_button_up() { rpc(QStringLiteral("_rpc_go_to_timing")); }
void SettingsPage::_on_calibration_button_up() { rpc(QStringLiteral("_rpc_go_to_calibration")); }
void SettingsPage::_on_remote_button_up() { rpc(QStringLiteral("_rpc_go_to_remote")); }
void SettingsPage::_on_sensor_button_up() { rpc(QStringLiteral("_rpc_go_to_sensor")); }
void SettingsPage::_on_info_button_up() { rpc(QStringLiteral("_rpc_go_to_info")); }
void SettingsPage::_on_done_button_up() { rpc(QStringLiteral("_rpc_done")); }
void SettingsPage::_on_reset_button_up() { rpc(QStringLiteral("_rpc_show_reset_confirm")); }
void SettingsPage::_on_calibrate_button_up() { rpc(QStringLiteral("_rpc_go_to_calibration_scene")); }
void SettingsPage::_on_test_calibration_button_up() { rpc(QStringLiteral("_rpc_go_to_calibration_test")); }
void SettingsPage::_on_quit_button_up() { rpc(QStringLiteral("_rpc_show_quit_confirm")); }

void SettingsPage::_on_cycle_ip_button_up() {
    Main* m = main_of(this);
    if (!m || !m->Network) return;
    const QStringList ips = m->Network->get_local_ips();
    if (ips.isEmpty()) return;
    _qr_ip = InstallerAddress::cycle(_qr_ip, ips);
    _update_apk_qr();
}

// The model fits the edit to its field; the peers are sent what it took.
void SettingsPage::_send_edit(const char* wire, const QString& key, const QVariant& value, const QVariant& caret) {
    const QVariant v = _model.edit(key, value);
    if (!v.isValid()) return;
    if (key == QLatin1String(SettingsModel::SERVER_NAME)) rpc(QLatin1String(wire), {v, caret});
    else if (caret.isValid()) rpc(QLatin1String(wire), {key, v, caret});
    else rpc(QLatin1String(wire), {key, v});
    if (key == QLatin1String(SettingsModel::HTTP_PORT)) _update_apk_qr();
}

void SettingsPage::_on_field_changed(const QString& key, const QVariant& value) {
    const PageField* f = SettingsModel::field(key);
    if (f && SettingsModel::goes_as_setting(*f)) _send_edit("_rpc_set_setting", key, value);
}

void SettingsPage::_on_enable_discovery_toggled(bool on) { _on_field_changed(QStringLiteral("discoveryEnabled"), on); }
void SettingsPage::_on_discovery_port_value_changed(double value, int caret) { _send_edit("_rpc_set_port_field", QStringLiteral("broadcastPort"), value, caret); }
void SettingsPage::_on_download_port_value_changed(double value, int caret) { _send_edit("_rpc_set_port_field", QLatin1String(SettingsModel::HTTP_PORT), value, caret); }
void SettingsPage::_on_com_port_value_changed(double value, int caret) { _send_edit("_rpc_set_port_field", QStringLiteral("serverPort"), value, caret); }
void SettingsPage::_on_server_name_text_changed(const QString& text, int caret) { _send_edit("_rpc_set_server_name", QLatin1String(SettingsModel::SERVER_NAME), text, caret); }

// ---- panels ----------------------------------------------------------------

// Swaps run one after another, each from the panel then shown, so a switch
// pressed during a swap never leaves two panels visible.
engine::Task<> SettingsPage::_run_panel_swaps() {
    QPointer<SettingsPage> self(this);
    _swapping = true;
    while (self && !self->_queued_panel.isEmpty()) {
        QQuickItem* target = self->panel(self->_queued_panel);
        self->_queued_panel.clear();
        QQuickItem* old = self->_get_active_panel();
        Main* m = main_of(self.data());
        if (!m || !target) break;
        if (old == target) continue;
        co_await m->change_form(old, target);
    }
    if (self) self->_swapping = false;
}

void SettingsPage::_go_to_panel(const QString& name) {
    if (!panel(name)) return;
    _queued_panel = name;
    if (!_swapping) engine::detach(_run_panel_swaps());
    if (name == QLatin1String("Remote")) _update_apk_qr();
    _model.set_active_panel(name);
}

void SettingsPage::_rpc_go_to_timing() { _go_to_panel(QStringLiteral("Timing")); }
void SettingsPage::_rpc_go_to_calibration() { _go_to_panel(QStringLiteral("Calibration")); }
void SettingsPage::_rpc_go_to_remote() { _go_to_panel(QStringLiteral("Remote")); }
void SettingsPage::_rpc_go_to_sensor() { _go_to_panel(QStringLiteral("Sensor")); }
void SettingsPage::_rpc_go_to_info() { _go_to_panel(QStringLiteral("Info")); }

// ---- saving ----------------------------------------------------------------

void SettingsPage::_save_local_settings() {
    const Globals* g = globals_of(this);
    Main* m = main_of(this);
    if (!g || !g->is_main() || !m || !m->Settings) return;
    QVariantMap copy = m->Settings->get_values();
    const QVariantMap mine = _model.values_of(false);
    for (auto it = mine.cbegin(); it != mine.cend(); ++it) copy.insert(it.key(), it.value());
    m->Settings->set_values(copy, true, true);
}

static QVariantMap wanted_network(const SettingsModel& model) {
    QVariantMap wanted = model.values_of(true);
    const QString name = QLatin1String(SettingsModel::SERVER_NAME);
    wanted.insert(name, NetworkSettingsCheck::clean_name(wanted.value(name).toString()));
    return wanted;
}

QString SettingsPage::_network_refusal() const {
    Main* m = main_of(this);
    if (!m || !m->Network) return {};
    const QVariantMap current = m->Network->get_settings();
    QVariantMap merged = current;
    const QVariantMap wanted = wanted_network(_model);
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) merged.insert(it.key(), it.value());
    return NetworkSettingsCheck::refusal(merged, current);
}

void SettingsPage::_save_network_settings() {
    const Globals* g = globals_of(this);
    Main* m = main_of(this);
    if (!g || !g->is_main() || !m || !m->Network) return;
    if (const QString refusal = _network_refusal(); !refusal.isEmpty()) {
        m->show_alert(refusal);
        return;
    }
    m->Network->apply_settings(wanted_network(_model));
}

static engine::Task<> change_then_free(QPointer<Main> m, QPointer<SettingsPage> page, QString scene) {
    co_await m->change_scene(scene);
    if (page && !page->is_queued_for_deletion()) page->queue_free();
}

// On the simulator: ports it would refuse keep every peer here, with the
// reason on the peer that pressed; otherwise network first, then the local
// keys, then the page change on every peer. A remote's edits have reached
// the simulator's model before its call.
void SettingsPage::_save_and_change(const QString& scene) {
    if (_leaving) return;
    if (const QString refusal = _network_refusal(); !refusal.isEmpty()) {
        const int asker = multiplayer()->get_remote_sender_id();
        if (asker > 1) rpc_id(asker, QStringLiteral("_rpc_show_refusal"), {refusal.left(MAX_REFUSAL_LENGTH)});
        else if (Main* m = main_of(this)) m->show_alert(refusal);
        return;
    }
    _save_network_settings();
    _save_local_settings();
    rpc(QStringLiteral("_rpc_leave"), {scene});
}

void SettingsPage::_rpc_done() { _save_and_change(QLatin1String(ScenePaths::HOME)); }
void SettingsPage::_rpc_go_to_calibration_scene() { _save_and_change(QLatin1String(ScenePaths::CALIBRATION)); }
void SettingsPage::_rpc_go_to_calibration_test() { _save_and_change(QLatin1String(ScenePaths::CALIBRATION_TEST)); }

void SettingsPage::_rpc_show_refusal(const QString& text) {
    if (Main* m = main_of(this)) m->show_alert(text.left(MAX_REFUSAL_LENGTH));
}

// The calibration pages read the grid as they open; this page then goes.
void SettingsPage::_rpc_leave(const QString& scene) {
    const bool home = scene == QLatin1String(ScenePaths::HOME);
    if (_leaving || (!home && scene != QLatin1String(ScenePaths::CALIBRATION) && scene != QLatin1String(ScenePaths::CALIBRATION_TEST))) return;
    _leaving = true;
    Main* m = main_of(this);
    if (!m) return;
    if (home) engine::detach(m->change_scene(scene));
    else engine::detach(change_then_free(m, this, scene));
}

// ---- confirmations, reset and quit -----------------------------------------

void SettingsPage::_rpc_show_reset_confirm() {
    if (get_node_or_null(QLatin1String(RESET_NAME))) return;
    ConfirmAsk::ask(this, {{QStringLiteral("text"), QString::fromLatin1(RESET_TEXT).arg(_get_reset_panel_label())},
                           {QStringLiteral("action"), QStringLiteral("reset_settings")},
                           {QStringLiteral("name"), QLatin1String(RESET_NAME)}});
}

void SettingsPage::_rpc_show_quit_confirm() {
    ConfirmAsk::ask(this, {{QStringLiteral("text"), QLatin1String(QUIT_TEXT)}, {QStringLiteral("action"), QStringLiteral("quit")}});
}

void SettingsPage::_on_confirm_action(const QString& action) {
    if (action == QLatin1String("reset_settings")) _reset_settings();
    else if (action == QLatin1String("quit")) _quit();
}

void SettingsPage::_reset_settings() {
    const QQuickItem* active = _get_active_panel();
    if (!active) return;
    const QString name = active->objectName();
    _model.reset_panel(name);
    if (name == QLatin1String("Remote") || name == QLatin1String("Info")) _save_network_settings();
    else _save_local_settings();
}

// The simulator ends itself and every remote; a remote ends only itself.
void SettingsPage::_quit() {
    MultiplayerAPI* mp = multiplayer();
    if (mp->has_multiplayer_peer() && mp->is_server()) rpc(QStringLiteral("_rpc_quit_app"));
    else _end_instance();
}

void SettingsPage::_end_instance() {
    if (_quitting) return;
    _quitting = true;
    if (quit_function) quit_function();
}

void SettingsPage::_rpc_quit_app() { _end_instance(); }

// ---- installer QR code -----------------------------------------------------

void SettingsPage::_update_apk_qr() {
    Main* m = main_of(this);
    if (!get_node_or_null(QLatin1String(QR_PATH)) || !m || !m->Network) return;
    _qr_ip = InstallerAddress::choose(_qr_ip, m->Network->get_local_ips(), m->Network->get_local_ip());
    const int port = _model.value(QLatin1String(SettingsModel::HTTP_PORT)).toInt();
    _qr_url = InstallerAddress::url(_qr_ip, port);
    _installer_available = QFile::exists(QDir(tree()->user_data_dir()).filePath(QLatin1String(InstallerAddress::INSTALLER_PATH)));
    emit qr_changed();
    if (!_installer_available) return;
    const quint64 seq = ++_qr_seq;
    QPointer<SettingsPage> self(this);
    QThreadPool::globalInstance()->start([self = std::move(self), seq, text = _qr_url]() mutable {
        const QImage image = QrCode::render(text);
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self = std::move(self), seq, image] {
                if (self) self->_apply_qr_image(seq, image);
            },
            Qt::QueuedConnection);
    });
}

// Only the newest rebuild's picture is shown, so the code always matches the text.
void SettingsPage::_apply_qr_image(quint64 seq, const QImage& image) {
    if (seq != _qr_seq || !get_node_or_null(QLatin1String(QR_PATH))) return;
    _qr_image = image;
    emit qr_image_changed();
}
