#include "app/ui/pages/SettingsPage.h"
#include "app/Main.h"
#include "app/ScenePaths.h"
#include "app/globals/Globals.h"
#include "app/globals/Network.h"
#include "app/globals/Settings.h"
#include "app/settings/InstallerAddress.h"
#include "app/settings/NetworkSettingsCheck.h"
#include "app/settings/QrCode.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/ConfirmSpawner.h"
#include "app/ui/components/NumberField.h"
#include "engine/LayoutPaths.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/SceneTree.h"
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QThreadPool>
#include <cmath>

VELMO_LAYOUT_PATHS(ScenePaths::SETTINGS, {"Timing", "Calibration", "Remote", "Sensor", "Info", "ConfirmSpawner",
                                          SettingsPage::QR_PATH});

namespace {
constexpr const char* AUTO_CONTINUE = "autoContinuePostRoundScore";
constexpr const char* HTTP_PORT = "httpPort";
constexpr const char* SERVER_NAME = "serverName";
constexpr int DEFAULT_HTTP_PORT = 8080;

bool is_integer(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return true;
    default: return false;
    }
}
bool is_real(const QVariant& v) { return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float; }
}   // namespace

const QVector<SettingsPage::Field>& SettingsPage::fields() {
    static const QVector<Field> all = {
        {"rememberCalibration", "Calibration", "Remember", Kind::Bool, 0, false},
        {"calibrationGridRows", "Calibration", "GridRows", Kind::Int, 2, false},
        {"calibrationGridColumns", "Calibration", "GridColumns", Kind::Int, 2, false},
        {"shotLoadingTime", "Timing", "ShotLoadingTime", Kind::Float, 5.0, false},
        {"postShotTime", "Timing", "PostShotTime", Kind::Float, 10.0, false},
        {"midRoundScoreTime", "Timing", "MidRoundScoreTime", Kind::Float, 10.0, false},
        {AUTO_CONTINUE, "Timing", "DisablePostRoundTimer", Kind::Bool, 1, false},
        {"postRoundScoreTime", "Timing", "PostRoundScoreTime", Kind::Float, 60.0, false},
        {"arrowTypeIndex", "Sensor", "ArrowType", Kind::Index, 0, false},
        {"sampleTime", "Sensor", "SampleTime", Kind::Float, 0.1, false},
        {"outlierThreshold", "Sensor", "OutlierThreshold", Kind::Float, 10.0, false},
        {"discoveryEnabled", "Remote", "EnableDiscovery", Kind::Bool, 1, true},
        {"broadcastPort", "Remote", "DiscoveryPort", Kind::Port, 45555, true},
        {HTTP_PORT, "Remote", "DownloadPort", Kind::Port, DEFAULT_HTTP_PORT, true},
        {"serverPort", "Remote", "ComPort", Kind::Port, 45556, true},
        {SERVER_NAME, "Info", "Name", Kind::Text, 0, true},
    };
    return all;
}

const SettingsPage::Field* SettingsPage::field(const QString& key) {
    for (const Field& f : fields())
        if (key == QLatin1String(f.key)) return &f;
    return nullptr;
}

SettingsPage::SettingsPage(QQuickItem* parent) : Node(parent) {
    quit_function = [] { QCoreApplication::quit(); };
    // The reset runs only from each peer's own confirmation, so it is no RPC
    // that a peer could call.
    for (const char* m : {"_rpc_go_to_timing", "_rpc_go_to_calibration", "_rpc_go_to_remote", "_rpc_go_to_sensor",
                          "_rpc_go_to_info", "_rpc_done", "_rpc_go_to_calibration_scene", "_rpc_go_to_calibration_test",
                          "_rpc_show_reset_confirm", "_rpc_show_quit_confirm", "_rpc_quit_app", "_rpc_set_setting",
                          "_rpc_set_port_field", "_rpc_set_server_name", "_rpc_request_form_state",
                          "_rpc_apply_form_state"})
        rpc_config(QLatin1String(m), RpcMode::AnyPeer, true, true);
    for (const Field& f : fields()) _values.insert(QLatin1String(f.key), _default_of(f));
}

// ---- layout ----------------------------------------------------------------

QQuickItem* SettingsPage::panel(const QString& name) const { return get_node_or_null(name); }

bool SettingsPage::has_row(const QString& key) const {
    const Field* f = field(key);
    return f && get_node_or_null(QLatin1String(f->panel) + QLatin1Char('/') + QLatin1String(f->row));
}

QQuickItem* SettingsPage::_get_active_panel() const {
    for (const char* p : PANELS)
        if (QQuickItem* item = panel(QLatin1String(p)); item && item->isVisible()) return item;
    return nullptr;
}

QString SettingsPage::_get_reset_panel_label() const {
    const QQuickItem* p = _get_active_panel();
    return p ? p->objectName().toLower() : QStringLiteral("settings");
}

int SettingsPage::_arrow_count() const {
    const QQuickItem* list = get_node_or_null(QLatin1String(ARROW_LIST_PATH));
    return list ? list->property("count").toInt() : 0;
}

QVariant SettingsPage::_default_of(const Field& f) const {
    switch (f.kind) {
    case Kind::Bool: return f.fallback != 0;
    case Kind::Int:
    case Kind::Index:
    case Kind::Port: return int(f.fallback);
    case Kind::Float: return f.fallback;
    case Kind::Text: return QString::fromLatin1(NAME_DEFAULT);
    }
    return {};
}

QVariant SettingsPage::_as_kind(const Field& f, const QVariant& v) const {
    switch (f.kind) {
    case Kind::Bool: return v.toBool();
    case Kind::Int:
    case Kind::Index:
    case Kind::Port: return int(std::lround(v.toDouble()));
    case Kind::Float: return v.toDouble();
    case Kind::Text: return v.toString();
    }
    return {};
}

void SettingsPage::_set_value(const QString& key, const QVariant& value) {
    if (_values.value(key) == value && _values.value(key).typeId() == value.typeId()) return;
    _values.insert(key, value);
    emit values_changed();
    if (key == QLatin1String(AUTO_CONTINUE)) _set_post_round_score_time_visibility();
}

void SettingsPage::_set_post_round_score_time_visibility() {
    const bool on = !has_row(QLatin1String(AUTO_CONTINUE)) || _values.value(QLatin1String(AUTO_CONTINUE)).toBool();
    if (on == _post_round_time_visible) return;
    _post_round_time_visible = on;
    emit post_round_time_visible_changed();
}

void SettingsPage::_set_active_panel(const QString& name) {
    if (name == _active_panel) return;
    _active_panel = name;
    emit active_panel_changed();
}

// ---- opening ---------------------------------------------------------------

void SettingsPage::_enter_tree() {
    _confirm_spawner = get<ConfirmSpawner>(QStringLiteral("ConfirmSpawner"));
    if (_confirm_spawner) _confirm_spawner->use_name = true;
}

void SettingsPage::_ready() {
    if (QQuickItem* p = _get_active_panel()) _set_active_panel(p->objectName());
    _apply_network_settings();
    _apply_system_info();
    _apply_local_settings();
    _fields_connected = true;
    const Globals* g = globals_of(this);
    _qr_column_visible = g && g->is_main();
    emit system_info_changed();
    // A remote shows what the simulator's form holds now, not its copy from joining.
    tree()->call_deferred(this, [this] {
        const Globals* gl = globals_of(this);
        MultiplayerAPI* mp = multiplayer();
        if (gl && gl->is_remote() && mp->has_multiplayer_peer() && !mp->is_server())
            rpc_id(1, QStringLiteral("_rpc_request_form_state"));
    });
}

void SettingsPage::_apply_network_settings() {
    Main* m = main_of(this);
    if (!m || !m->Network) return;
    const QVariantMap stored = m->Network->get_settings();
    _form_syncing = true;
    for (const Field& f : fields()) {
        if (!f.network || !has_row(QLatin1String(f.key))) continue;
        const QVariant v = stored.value(QLatin1String(f.key));
        _set_value(QLatin1String(f.key), v.isValid() ? _as_kind(f, v) : _default_of(f));
    }
    _form_syncing = false;
}

void SettingsPage::_apply_system_info() {
    Main* m = main_of(this);
    if (!m || !m->Network) return;
    _local_ip = m->Network->get_local_ip();
    _version_text = m->Network->config.app_version.isEmpty() ? QStringLiteral("0.0.0") : m->Network->config.app_version;
    emit system_info_changed();
}

// A stored value of the wrong type counts as absent; numbers then take the
// layout's range and step through their controls.
void SettingsPage::_apply_local_settings() {
    Main* m = main_of(this);
    if (!m || !m->Settings) return;
    const QVariantMap stored = m->Settings->get_values();
    _form_syncing = true;
    for (const Field& f : fields()) {
        const QString key = QLatin1String(f.key);
        if (f.network || !has_row(key)) continue;
        const QVariant v = stored.value(key);
        const bool number = is_integer(v) || (is_real(v) && std::isfinite(v.toDouble()));
        if (f.kind == Kind::Index) {
            const int index = number ? int(std::lround(v.toDouble())) : -1;
            // An index outside the list leaves the selection as it is; an empty list selects nothing.
            if (index >= 0 && index < _arrow_count()) _set_value(key, index);
            else if (_arrow_count() == 0) _set_value(key, -1);
            continue;
        }
        const bool fits = f.kind == Kind::Bool ? v.typeId() == QMetaType::Bool : number;
        _set_value(key, fits ? _as_kind(f, v) : _default_of(f));
    }
    _set_post_round_score_time_visibility();
    _form_syncing = false;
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

// The control holds the new value already; the page's copy follows it also
// while it fills the form, so a value that the control fitted to its range is
// the one saved.
void SettingsPage::_on_field_changed(const QString& key, const QVariant& value) {
    const Field* f = field(key);
    if (!f || (f->network && f->kind != Kind::Bool)) return;
    const QVariant v = _as_kind(*f, value);
    _set_value(key, v);
    if (_form_syncing || !_fields_connected) return;
    rpc(QStringLiteral("_rpc_set_setting"), {key, v});
}

void SettingsPage::_on_enable_discovery_toggled(bool on) { _on_field_changed(QStringLiteral("discoveryEnabled"), on); }

void SettingsPage::_port_changed(const char* key, double value, int caret) {
    const QString k = QLatin1String(key);
    const int port = int(std::lround(value));
    _set_value(k, port);
    if (_form_syncing || !_fields_connected) return;
    rpc(QStringLiteral("_rpc_set_port_field"), {k, port, caret});
    if (k == QLatin1String(HTTP_PORT)) _update_apk_qr();
}

void SettingsPage::_on_discovery_port_value_changed(double value, int caret) { _port_changed("broadcastPort", value, caret); }
void SettingsPage::_on_download_port_value_changed(double value, int caret) { _port_changed(HTTP_PORT, value, caret); }
void SettingsPage::_on_com_port_value_changed(double value, int caret) { _port_changed("serverPort", value, caret); }

void SettingsPage::_on_server_name_text_changed(const QString& text, int caret) {
    _set_value(QLatin1String(SERVER_NAME), text);
    if (_form_syncing || !_fields_connected) return;
    rpc(QStringLiteral("_rpc_set_server_name"), {text, caret});
}

void SettingsPage::_on_field_focus_changed(const QString& key, bool focused) {
    if (focused) _focused_key = key;
    else if (_focused_key == key) _focused_key.clear();
}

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
}

void SettingsPage::_rpc_go_to_timing() {
    _go_to_panel(QStringLiteral("Timing"));
    _set_active_panel(QStringLiteral("Timing"));
}
void SettingsPage::_rpc_go_to_calibration() {
    _go_to_panel(QStringLiteral("Calibration"));
    _set_active_panel(QStringLiteral("Calibration"));
}
void SettingsPage::_rpc_go_to_remote() {
    _go_to_panel(QStringLiteral("Remote"));
    _update_apk_qr();
    _set_active_panel(QStringLiteral("Remote"));
}
void SettingsPage::_rpc_go_to_sensor() {
    _go_to_panel(QStringLiteral("Sensor"));
    _set_active_panel(QStringLiteral("Sensor"));
}
void SettingsPage::_rpc_go_to_info() {
    _go_to_panel(QStringLiteral("Info"));
    _set_active_panel(QStringLiteral("Info"));
}

// ---- saving ----------------------------------------------------------------

void SettingsPage::_save_local_settings() {
    const Globals* g = globals_of(this);
    Main* m = main_of(this);
    if (!g || !g->is_main() || !m || !m->Settings) return;
    QVariantMap copy = m->Settings->get_values();
    for (const Field& f : fields())
        if (!f.network && has_row(QLatin1String(f.key))) copy.insert(QLatin1String(f.key), _values.value(QLatin1String(f.key)));
    m->Settings->set_values(copy, true, true);
}

bool SettingsPage::_save_network_settings() {
    const Globals* g = globals_of(this);
    Main* m = main_of(this);
    if (!g || !g->is_main() || !m || !m->Network) return true;
    QVariantMap wanted;
    for (const Field& f : fields())
        if (f.network && has_row(QLatin1String(f.key))) wanted.insert(QLatin1String(f.key), _values.value(QLatin1String(f.key)));
    if (wanted.contains(QLatin1String(SERVER_NAME)))
        wanted.insert(QLatin1String(SERVER_NAME), NetworkSettingsCheck::clean_name(wanted.value(QLatin1String(SERVER_NAME)).toString()));
    const QVariantMap current = m->Network->get_settings();
    QVariantMap merged = current;
    for (auto it = wanted.cbegin(); it != wanted.cend(); ++it) merged.insert(it.key(), it.value());
    const QString refusal = NetworkSettingsCheck::refusal(merged, current);
    if (!refusal.isEmpty()) {
        m->show_alert(refusal);
        return false;
    }
    m->Network->apply_settings(wanted);
    return true;
}

static engine::Task<> change_then_free(QPointer<Main> m, QPointer<SettingsPage> page, QString scene) {
    co_await m->change_scene(scene);
    if (page && !page->is_queued_for_deletion()) page->queue_free();
}

// Network first, then the local keys, then the page change on every peer;
// a remote's edits have reached the simulator's controls before its call.
void SettingsPage::_save_and_change(const QString& scene, bool free_after) {
    if (_leaving) return;
    _leaving = true;
    _save_network_settings();
    _save_local_settings();
    Main* m = main_of(this);
    if (!m) return;
    if (free_after) engine::detach(change_then_free(m, this, scene));
    else engine::detach(m->change_scene(scene));
}

void SettingsPage::_rpc_done() { _save_and_change(QLatin1String(ScenePaths::HOME), false); }
void SettingsPage::_rpc_go_to_calibration_scene() { _save_and_change(QLatin1String(ScenePaths::CALIBRATION), true); }
void SettingsPage::_rpc_go_to_calibration_test() { _save_and_change(QLatin1String(ScenePaths::CALIBRATION_TEST), true); }

// ---- confirmations, reset and quit -----------------------------------------

void SettingsPage::_ask(const QVariantMap& data) {
    if (_confirm_spawner) {
        _confirm_spawner->ask(data);
        return;
    }
    Confirm* dialog = Confirm::create(tree(), data.value(QStringLiteral("text")).toString());
    if (!dialog) return;
    const QString name = data.value(QStringLiteral("name")).toString();
    if (!name.isEmpty()) dialog->set_name(name);
    const QString action = data.value(QStringLiteral("action")).toString();
    connect(dialog, &Confirm::confirmed, this, [this, action] { _on_confirm_action(action); });
    add_child(dialog);
}

void SettingsPage::_rpc_show_reset_confirm() {
    if (get_node_or_null(QLatin1String(RESET_NAME))) return;
    _ask({{QStringLiteral("text"), QString::fromLatin1(RESET_TEXT).arg(_get_reset_panel_label())},
          {QStringLiteral("action"), QStringLiteral("reset_settings")},
          {QStringLiteral("name"), QLatin1String(RESET_NAME)}});
}

void SettingsPage::_rpc_show_quit_confirm() {
    _ask({{QStringLiteral("text"), QLatin1String(QUIT_TEXT)}, {QStringLiteral("action"), QStringLiteral("quit")}});
}

void SettingsPage::_on_confirm_action(const QString& action) {
    if (action == QLatin1String("reset_settings")) _rpc_reset_settings();
    else if (action == QLatin1String("quit")) _quit();
}

void SettingsPage::_rpc_reset_settings() {
    const QQuickItem* active = _get_active_panel();
    if (!active) return;
    const QString name = active->objectName();
    _form_syncing = true;
    for (const Field& f : fields()) {
        const QString key = QLatin1String(f.key);
        if (name != QLatin1String(f.panel) || !has_row(key)) continue;
        if (f.kind == Kind::Index && _arrow_count() == 0) continue;
        _set_value(key, _default_of(f));
    }
    _set_post_round_score_time_visibility();
    _form_syncing = false;
    if (name == QLatin1String("Remote") || name == QLatin1String("Info")) _save_network_settings();
    else _save_local_settings();
}

// The simulator ends itself and every remote; a remote ends only itself. A
// peer's bare call ends nobody else.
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

void SettingsPage::_rpc_quit_app() {
    const int sender = multiplayer()->get_remote_sender_id();
    const bool from_authority = sender == 1 && !multiplayer()->is_server();
    if (sender != 0 && !from_authority) {
        _warn_dropped(QStringLiteral("a quit"), QString());
        return;
    }
    _end_instance();
}

// ---- mirroring -------------------------------------------------------------

bool SettingsPage::_is_own_call() const { return multiplayer()->get_remote_sender_id() == 0; }

bool SettingsPage::_from_simulator() const {
    return multiplayer()->get_remote_sender_id() == 1 && !multiplayer()->is_server();
}

void SettingsPage::_warn_dropped(const QString& what, const QString& key) const {
    qWarning().noquote() << QString::fromLatin1(DROPPED_TEXT).arg(what, key).arg(multiplayer()->get_remote_sender_id());
}

QString SettingsPage::check_peer_value(const QString& key, const QVariant& value) const {
    const Field* f = field(key);
    if (!f) return QStringLiteral("an unknown key");
    switch (f->kind) {
    case Kind::Bool:
        return value.typeId() == QMetaType::Bool ? QString() : QStringLiteral("a value that is no bool");
    case Kind::Text:
        if (value.typeId() != QMetaType::QString) return QStringLiteral("a value that is no text");
        return value.toString().size() <= NetworkSettingsCheck::MAX_NAME_LENGTH ? QString() : QStringLiteral("a text too long");
    case Kind::Int:
    case Kind::Index:
    case Kind::Port:
        if (!is_integer(value)) return QStringLiteral("a value that is no integer");
        break;
    case Kind::Float:
        if (!is_real(value) || !std::isfinite(value.toDouble())) return QStringLiteral("a value that is no finite number");
        break;
    }
    const double v = value.toDouble();
    if (f->kind == Kind::Index) return v >= 0 && v < _arrow_count() ? QString() : QStringLiteral("an index out of the list");
    const auto* number = get<NumberField>(QLatin1String(f->panel) + QLatin1Char('/') + QLatin1String(f->row) + QStringLiteral("/Text"));
    if (number && (v < number->min_value() || v > number->max_value())) return QStringLiteral("a value out of range");
    return {};
}

void SettingsPage::_rpc_set_setting(const QString& key, const QVariant& value) {
    const Field* f = field(key);
    const bool handled = f && (!f->network || f->kind == Kind::Bool);
    const QString why = handled ? check_peer_value(key, value) : QStringLiteral("an unknown key");
    if (!handled || !why.isEmpty()) {
        _warn_dropped(why, key);
        return;
    }
    if (!has_row(key)) return;
    _form_syncing = true;
    _set_value(key, _as_kind(*f, value));
    _form_syncing = false;
}

// The editing peer keeps its text and caret; elsewhere the text is replaced
// and a focused line takes the sender's caret column.
void SettingsPage::_apply_mirrored_text(const QString& key, const QVariant& value, int caret) {
    if (!has_row(key) || (_is_own_call() && _focused_key == key)) return;
    const Field* f = field(key);
    _form_syncing = true;
    _set_value(key, _as_kind(*f, value));
    _form_syncing = false;
    if (_focused_key != key) return;
    const QVariant shown = _values.value(key);
    const int length = int(f->kind == Kind::Text ? shown.toString().size() : QString::number(shown.toInt()).size());
    emit caret_requested(key, qBound(0, caret, length));
}

void SettingsPage::_rpc_set_port_field(const QString& key, const QVariant& value, const QVariant& caret) {
    const Field* f = field(key);
    QString why = f && f->kind == Kind::Port ? check_peer_value(key, value) : QStringLiteral("an unknown key");
    if (why.isEmpty() && !is_integer(caret)) why = QStringLiteral("a caret that is no integer");
    if (!why.isEmpty()) {
        _warn_dropped(why, key);
        return;
    }
    _apply_mirrored_text(key, value, caret.toInt());
}

void SettingsPage::_rpc_set_server_name(const QVariant& name, const QVariant& caret) {
    QString why = check_peer_value(QLatin1String(SERVER_NAME), name);
    if (why.isEmpty() && !is_integer(caret)) why = QStringLiteral("a caret that is no integer");
    if (!why.isEmpty()) {
        _warn_dropped(why, QLatin1String(SERVER_NAME));
        return;
    }
    _apply_mirrored_text(QLatin1String(SERVER_NAME), name, caret.toInt());
}

void SettingsPage::_rpc_request_form_state() {
    const int sender = multiplayer()->get_remote_sender_id();
    const Globals* g = globals_of(this);
    if (!g || !g->is_main() || sender <= 1) return;
    QVariantMap state;
    for (const Field& f : fields())
        if (has_row(QLatin1String(f.key))) state.insert(QLatin1String(f.key), _values.value(QLatin1String(f.key)));
    rpc_id(sender, QStringLiteral("_rpc_apply_form_state"), {state});
}

void SettingsPage::_rpc_apply_form_state(const QVariantMap& state) {
    if (!_from_simulator()) return;
    for (auto it = state.cbegin(); it != state.cend(); ++it) {
        const QString why = check_peer_value(it.key(), it.value());
        if (!why.isEmpty()) {
            _warn_dropped(why, it.key());
            continue;
        }
        if (!has_row(it.key())) continue;
        _form_syncing = true;
        _set_value(it.key(), _as_kind(*field(it.key()), it.value()));
        _form_syncing = false;
    }
}

// ---- installer QR code -----------------------------------------------------

void SettingsPage::_update_apk_qr() {
    Main* m = main_of(this);
    if (!get_node_or_null(QLatin1String(QR_PATH)) || !m || !m->Network) return;
    _qr_ip = InstallerAddress::choose(_qr_ip, m->Network->get_local_ips(), m->Network->get_local_ip());
    const int port = has_row(QLatin1String(HTTP_PORT)) ? _values.value(QLatin1String(HTTP_PORT)).toInt() : DEFAULT_HTTP_PORT;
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
