#include "app/ui/components/WifiSetup.h"
#include "app/Main.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "app/globals/Network.h"
#include "app/globals/network/SystemCommand.h"
#include "app/ui/mirrors/PageSnapshot.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QDesktopServices>
#include <QSysInfo>
#include <QUrl>

static std::function<QString()>& platform_source() {
    static std::function<QString()> source;
    return source;
}

void WifiSetup::set_platform_source(std::function<QString()> source) { platform_source() = std::move(source); }

QString WifiSetup::current_platform() {
    if (platform_source()) return platform_source()();
    if (QSysInfo::productType() == QLatin1String("android")) return QStringLiteral("Android");
    const QString kernel = QSysInfo::kernelType();
    if (kernel == QLatin1String("linux")) return QStringLiteral("Linux");
    if (kernel == QLatin1String("winnt")) return QStringLiteral("Windows");
    return QSysInfo::prettyProductName();
}

WifiSetup::WifiSetup(QQuickItem* parent)
    : Node(parent),
      _snapshot(new PageSnapshot(this, "_rpc_apply_wifi_state", [this] { return wifi_state(); },
                                 [this](const QVariantMap& s) { _take_state(s); })) {
    // Scans, joins and internet tests are the simulator's own work.
    using R = PeerRole;
    peer_table({
        {"_rpc_set_wifi_field", R::AnyPeer, true},
        {"_rpc_wifi_refresh", R::ToSimulator, false},
        {"_rpc_wifi_connect", R::ToSimulator, false},
        {"_rpc_wifi_check", R::ToSimulator, false},
        {"_rpc_request_wifi_state", R::ToSimulator, false, _snapshot, "request"},
        {"_rpc_apply_wifi_state", R::Simulator, false, _snapshot, "apply"},
    });
}

void WifiSetup::_ready() {
    _platform = current_platform();
    emit layout_changed();
    if (_platform == QLatin1String("Android"))
        _set_status(QStringLiteral("Wi-Fi is controlled by the main device. When the main device is online, tap Retry."));
    else if (_platform == QLatin1String("Windows"))
        _set_status(QStringLiteral("Open Windows Wi-Fi settings to connect."));
    else if (_platform == QLatin1String("Linux"))
        _set_status(QStringLiteral("Configure Wi-Fi and connect."));
    else
        _set_status(QStringLiteral("Wi-Fi setup is not available on this platform."));
    if (_platform == QLatin1String("Android")) _snapshot->ask("_rpc_request_wifi_state");
}

// nmcli's terse form escapes ":" and "\" inside a field with a backslash.
QStringList WifiSetup::parse_scan_output(const QByteArray& output) {
    QStringList names;
    for (const QString& line : QString::fromUtf8(output).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        QString name;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const QChar c = line.at(i);
            if (c == QLatin1Char('\\') && i + 1 < line.size()) name.append(line.at(++i));
            else if (c == QLatin1Char(':')) break;
            else if (c != QLatin1Char('\r')) name.append(c);
        }
        if (!name.isEmpty()) names.append(name);
    }
    return names;
}

bool WifiSetup::_is_simulator() const {
    const Globals* g = globals_of(this);
    return g && g->is_main();
}

QVariantMap WifiSetup::wifi_state() const {
    const Main* m = main_of(this);
    const bool online = m && m->Flags && m->Flags->internet_online;
    return {{QStringLiteral("platform"), _platform},
            {QStringLiteral("form"), QStringLiteral("wifi")},
            {QStringLiteral("ssid"), _networks.value(_selected)},
            {QStringLiteral("password_present"), !_password.isEmpty()},
            {QStringLiteral("online"), online}};
}

void WifiSetup::start_scan() {
    if (!_busy) rpc(QStringLiteral("_rpc_wifi_refresh"));
}

void WifiSetup::_on_refresh_button_up() { start_scan(); }

void WifiSetup::_on_connect_button_up() {
    if (!_busy) rpc(QStringLiteral("_rpc_wifi_connect"));
}

void WifiSetup::_on_retry_button_up() {
    if (!_busy) rpc(QStringLiteral("_rpc_wifi_check"));
}

void WifiSetup::_on_open_windows_wifi_button_up() {
    if (!_is_simulator() || _platform != QLatin1String("Windows")) return;
    QDesktopServices::openUrl(QUrl(QLatin1String(WINDOWS_SETTINGS_URL)));
    _set_status(QStringLiteral("Windows Wi-Fi settings opened. Connect there, then tap Retry."));
}

void WifiSetup::_on_ssid_selected(int index) {
    if (_busy || index < 0 || index >= _networks.size()) return;
    rpc(QStringLiteral("_rpc_set_wifi_field"), {QStringLiteral("ssid"), _networks.at(index)});
}

void WifiSetup::_rpc_set_wifi_field(const QString& key, const QString& value) {
    if (key != QLatin1String("ssid")) return;
    const bool was_busy = _busy;
    _set_busy(true);
    _select_text(value);
    _set_busy(was_busy);
}

// The simulator's own work is one at a time: a press that reaches it while a
// scan, a join or a test runs is ignored, whichever peer made it.
void WifiSetup::_rpc_wifi_refresh() {
    if (!_busy) engine::detach(_scan());
}

void WifiSetup::_rpc_wifi_connect() {
    if (!_busy) engine::detach(_join());
}

void WifiSetup::_rpc_wifi_check() {
    if (!_busy) engine::detach(_test_internet());
}

void WifiSetup::_take_state(const QVariantMap& state) {
    const bool was_busy = _busy;
    _set_busy(true);
    if (state.value(QStringLiteral("form"), QStringLiteral("wifi")).toString() != QLatin1String("wifi")) {
        _set_status(QStringLiteral("Wi-Fi configuration not active on main."));
    } else {
        const QString ssid = state.value(QStringLiteral("ssid")).toString();
        if (!ssid.isEmpty()) _select_text(ssid);
        if (state.value(QStringLiteral("online")).toBool()) _set_status(QStringLiteral("Connected."));
    }
    _set_busy(was_busy);
}

void WifiSetup::_send_state_to_peers() {
    if (multiplayer()->has_multiplayer_peer()) rpc(QStringLiteral("_rpc_apply_wifi_state"), {wifi_state()});
}

// Why a scan gave no list, as the user can act on it.
QString WifiSetup::scan_failure(int exit_code, const QByteArray& output) {
    const QString said = QString::fromUtf8(output).simplified().left(MAX_REASON_LENGTH);
    if (exit_code == -1 && said.isEmpty()) return QStringLiteral("%1 is not installed.").arg(QLatin1String(TOOL));
    if (exit_code == 0) return QStringLiteral("No Wi-Fi device was found.");
    return said.isEmpty() ? QStringLiteral("%1 ended with code %2.").arg(QLatin1String(TOOL)).arg(exit_code) : said;
}

engine::Task<> WifiSetup::_scan() {
    if (_platform == QLatin1String("Linux")) {
        _set_busy(true);
        _set_status(QStringLiteral("Scanning for Wi-Fi networks..."));
        if (!_tool) _tool = new SystemCommand(this);
        const QStringList args{QStringLiteral("-t"), QStringLiteral("-f"), QStringLiteral("SSID,SIGNAL,SECURITY"),
                               QStringLiteral("dev"), QStringLiteral("wifi"), QStringLiteral("list")};
        co_await _tool->run(QLatin1String(TOOL), args);
        // Gone with its page meanwhile: nobody is left to tell.
        if (!is_inside_tree()) co_return;
        _set_networks({});
        if (_tool->exit_code() != 0 || _tool->output().isEmpty()) {
            _set_status(QStringLiteral("Failed to scan Wi-Fi networks. %1").arg(scan_failure(_tool->exit_code(), _tool->output())));
        } else {
            _set_networks(parse_scan_output(_tool->output()));
            _set_status(_networks.isEmpty() ? QStringLiteral("No networks found.")
                                            : QStringLiteral("Select a network and connect."));
        }
        _set_busy(false);
    }
    _send_state_to_peers();
}

engine::Task<> WifiSetup::_join() {
    if (_platform == QLatin1String("Linux")) {
        if (_selected < 0) {
            _set_status(QStringLiteral("Please select a network."));
        } else {
            const QString ssid = _networks.at(_selected);
            _set_busy(true);
            _set_status(QStringLiteral("Connecting to %1...").arg(ssid));
            if (!_tool) _tool = new SystemCommand(this);
            // The key goes on nmcli's standard input (--ask), never on its command line.
            QStringList args{QStringLiteral("dev"), QStringLiteral("wifi"), QStringLiteral("connect"), ssid};
            QByteArray input;
            if (!_password.isEmpty()) {
                args.prepend(QStringLiteral("--ask"));
                input = _password.toUtf8() + '\n';
            }
            co_await _tool->run(QLatin1String(TOOL), args, input);
            input.fill('\0');
            if (!is_inside_tree()) co_return;
            _set_busy(false);
            if (_tool->exit_code() != 0) {
                _set_status(QStringLiteral("Failed to connect: %1").arg(QString::fromUtf8(_tool->output()).trimmed()));
            } else {
                _set_status(QStringLiteral("Connected. Verifying internet..."));
                rpc(QStringLiteral("_rpc_wifi_check"));
            }
        }
    }
    _send_state_to_peers();
}

engine::Task<> WifiSetup::_test_internet() {
    Main* m = main_of(this);
    if (m && m->Network) {
        _set_busy(true);
        _set_status(QStringLiteral("Checking internet..."));
        QPointer<Main> root = m;
        const bool online = co_await m->Network->check_internet();
        // The answer counts also when the page has been left meanwhile.
        if (root && root->Flags) {
            root->Flags->internet_checked = true;
            root->Flags->internet_online = online;
        }
        if (!is_inside_tree()) co_return;
        if (online) {
            _set_status(QStringLiteral("Connected."));
            emit wifi_connected();
        } else {
            _set_status(QStringLiteral("Still offline. Please try again."));
        }
        _set_busy(false);
    }
    _send_state_to_peers();
}

void WifiSetup::_set_status(const QString& text) {
    if (_status == text) return;
    _status = text;
    emit status_text_changed();
}

void WifiSetup::_set_busy(bool on) {
    if (_busy == on) return;
    _busy = on;
    emit busy_changed();
}

void WifiSetup::_set_networks(const QStringList& names) {
    if (_networks == names && _selected < 0) return;
    _networks = names;
    _selected = -1;
    emit networks_changed();
    emit selected_index_changed();
}

void WifiSetup::_set_selected(int index) {
    if (_selected == index) return;
    _selected = index;
    emit selected_index_changed();
}

void WifiSetup::_select_text(const QString& text) {
    const qsizetype i = _networks.indexOf(text);
    if (i >= 0) _set_selected(int(i));
}
