#pragma once
// The Wi-Fi form of the account page: on Linux it scans for wireless
// networks and joins one with "nmcli"; on Windows it opens the system's Wi-Fi
// settings; on Android (the remote edition) it says that the simulator
// controls Wi-Fi. All scanning, joining and internet tests run on the
// simulator; remotes ask by RPC and hear the outcome in a state record
// ({"platform", "form", "ssid", "password_present", "online"}). The password
// stays on the peer where it was typed and reaches nmcli on its standard input.
#include "engine/Node.h"
#include "engine/Task.h"
#include <QStringList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

class PageSnapshot;
class SystemCommand;

class WifiSetup : public Node {
    Q_OBJECT
    QML_ELEMENT
    // "Linux", "Windows", "Android" or another system's name; fixed at creation.
    Q_PROPERTY(QString platform READ platform NOTIFY layout_changed)
    Q_PROPERTY(bool linux_form_visible READ linux_form_visible NOTIFY layout_changed)
    Q_PROPERTY(bool android_note_visible READ android_note_visible NOTIFY layout_changed)
    Q_PROPERTY(bool windows_row_visible READ windows_row_visible NOTIFY layout_changed)
    Q_PROPERTY(QString status_text READ status_text NOTIFY status_text_changed)
    Q_PROPERTY(QStringList networks READ networks NOTIFY networks_changed)
    Q_PROPERTY(int selected_index READ selected_index NOTIFY selected_index_changed)
    Q_PROPERTY(bool busy READ busy NOTIFY busy_changed)
public:
    explicit WifiSetup(QQuickItem* parent = nullptr);

    static constexpr const char* TOOL = "nmcli";
    static constexpr const char* WINDOWS_SETTINGS_URL = "ms-settings:network-wifi";

    // The running system's name as the form sees it; tests inject another.
    static QString current_platform();
    static void set_platform_source(std::function<QString()> source);
    // The network names of nmcli's terse "SSID,SIGNAL,SECURITY" listing, in
    // its order: hidden networks skipped, one entry per access point.
    static QStringList parse_scan_output(const QByteArray& output);
    // The reason told after "Failed to scan Wi-Fi networks.": no tool, no
    // Wi-Fi device, or what the tool said.
    static QString scan_failure(int exit_code, const QByteArray& output);
    static constexpr int MAX_REASON_LENGTH = 200;

    QString platform() const { return _platform; }
    bool linux_form_visible() const { return _platform == QLatin1String("Linux"); }
    bool android_note_visible() const { return _platform == QLatin1String("Android"); }
    bool windows_row_visible() const { return _platform == QLatin1String("Android") || _platform == QLatin1String("Windows"); }
    QString status_text() const { return _status; }
    QStringList networks() const { return _networks; }
    int selected_index() const { return _selected; }
    bool busy() const { return _busy; }
    QVariantMap wifi_state() const;

    // The account page shows the form first: scan as Refresh does.
    Q_INVOKABLE void start_scan();

    // From the layout.
    Q_INVOKABLE void _on_refresh_button_up();
    Q_INVOKABLE void _on_connect_button_up();
    Q_INVOKABLE void _on_retry_button_up();
    Q_INVOKABLE void _on_open_windows_wifi_button_up();
    Q_INVOKABLE void _on_ssid_selected(int index);
    // The password field's text: kept on this peer only.
    Q_INVOKABLE void set_password(const QString& text) { _password = text; }

    // RPCs (see the peer table); the state record is asked and taken
    // through the late-join snapshot.
    Q_INVOKABLE void _rpc_set_wifi_field(const QString& key, const QString& value);
    Q_INVOKABLE void _rpc_wifi_refresh();
    Q_INVOKABLE void _rpc_wifi_connect();
    Q_INVOKABLE void _rpc_wifi_check();

    void _ready() override;

signals:
    void wifi_connected();
    void layout_changed();
    void status_text_changed();
    void networks_changed();
    void selected_index_changed();
    void busy_changed();

private:
    bool _is_simulator() const;
    engine::Task<> _scan();
    engine::Task<> _join();
    engine::Task<> _test_internet();
    void _send_state_to_peers();
    // A state record of the simulator's form, taken on a remote.
    void _take_state(const QVariantMap& state);
    void _set_status(const QString& text);
    void _set_busy(bool on);
    void _set_networks(const QStringList& names);
    void _set_selected(int index);
    void _select_text(const QString& text);

    QString _platform;
    QString _status;
    QStringList _networks;
    int _selected = -1;
    QString _password;
    bool _busy = false;
    SystemCommand* _tool = nullptr;
    PageSnapshot* _snapshot;
};
