#pragma once
// The settings page: match timings, the calibration grid, sensor values and
// the simulator's network settings in five panels, mirrored field by field
// between peers and written by the simulator at Done, Calibrate, Test
// calibration and a panel's Reset. The Remote panel also shows where a
// tablet downloads the remote edition, as text and as a QR code.
#include "engine/Node.h"
#include <QImage>
#include <QPointer>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>

class ConfirmSpawner;

class SettingsPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    // Every field's value by its store key, as the controls show it.
    Q_PROPERTY(QVariantMap values READ values NOTIFY values_changed)
    Q_PROPERTY(QString active_panel READ active_panel NOTIFY active_panel_changed)
    Q_PROPERTY(bool post_round_time_visible READ post_round_time_visible NOTIFY post_round_time_visible_changed)
    Q_PROPERTY(bool qr_column_visible READ qr_column_visible NOTIFY system_info_changed)
    Q_PROPERTY(QString local_ip READ local_ip NOTIFY system_info_changed)
    Q_PROPERTY(QString version_text READ version_text NOTIFY system_info_changed)
    Q_PROPERTY(bool installer_available READ installer_available NOTIFY qr_changed)
    Q_PROPERTY(QString qr_url READ qr_url NOTIFY qr_changed)
    // A QImage; typed loosely because QML tooling knows no QImage.
    Q_PROPERTY(QVariant qr_picture READ qr_picture NOTIFY qr_image_changed)
public:
    explicit SettingsPage(QQuickItem* parent = nullptr);

    enum class Kind { Bool,
                      Int,
                      Float,
                      Index,
                      Port,
                      Text };
    struct Field {
        const char* key;
        const char* panel;
        const char* row;
        Kind kind;
        double fallback;   // unused for the name, whose default is NAME_DEFAULT
        bool network;
    };
    static const QVector<Field>& fields();
    static const Field* field(const QString& key);
    static constexpr const char* PANELS[] = {"Timing", "Calibration", "Remote", "Sensor", "Info"};
    static constexpr const char* NAME_DEFAULT = "VelmoArcherySimulator";
    static constexpr const char* RESET_TEXT = "This will reset the %1 settings to their default values. Continue?";
    static constexpr const char* QUIT_TEXT = "Are you sure you want to quit?";
    static constexpr const char* RESET_NAME = "ConfirmReset";
    static constexpr const char* QR_PATH = "Remote/QRColumn/QRRow/APKDownloadQR";
    static constexpr const char* ARROW_LIST_PATH = "Sensor/ArrowType/Text";
    static constexpr const char* POST_ROUND_ROW = "Timing/PostRoundScoreTime";
    static constexpr const char* DROPPED_TEXT = "Settings: dropped %1 for \"%2\" from peer %3";

    QVariantMap values() const { return _values; }
    QString active_panel() const { return _active_panel; }
    bool post_round_time_visible() const { return _post_round_time_visible; }
    bool qr_column_visible() const { return _qr_column_visible; }
    QString local_ip() const { return _local_ip; }
    QString version_text() const { return _version_text; }
    bool installer_available() const { return _installer_available; }
    QString qr_url() const { return _qr_url; }
    QImage qr_image() const { return _qr_image; }
    QVariant qr_picture() const { return _qr_image; }
    QString qr_ip() const { return _qr_ip; }

    // Ends this instance; the test harness puts its own here.
    std::function<void()> quit_function;

    // Whether the layout has the row of a key (every row is optional).
    bool has_row(const QString& key) const;
    QQuickItem* panel(const QString& name) const;
    QQuickItem* _get_active_panel() const;
    QString _get_reset_panel_label() const;

    // Layout handlers: each only broadcasts one RPC.
    Q_INVOKABLE void _on_timing_button_up();
    Q_INVOKABLE void _on_calibration_button_up();
    Q_INVOKABLE void _on_remote_button_up();
    Q_INVOKABLE void _on_sensor_button_up();
    Q_INVOKABLE void _on_info_button_up();
    Q_INVOKABLE void _on_done_button_up();
    Q_INVOKABLE void _on_reset_button_up();
    Q_INVOKABLE void _on_calibrate_button_up();
    Q_INVOKABLE void _on_test_calibration_button_up();
    Q_INVOKABLE void _on_quit_button_up();
    Q_INVOKABLE void _on_cycle_ip_button_up();
    // A local field changed (toggle, number, arrow type); value as the control has it.
    Q_INVOKABLE void _on_field_changed(const QString& key, const QVariant& value);
    Q_INVOKABLE void _on_enable_discovery_toggled(bool on);
    Q_INVOKABLE void _on_discovery_port_value_changed(double value, int caret);
    Q_INVOKABLE void _on_download_port_value_changed(double value, int caret);
    Q_INVOKABLE void _on_com_port_value_changed(double value, int caret);
    Q_INVOKABLE void _on_server_name_text_changed(const QString& text, int caret);
    // Which field's text line has the focus on this peer ("" for none).
    Q_INVOKABLE void _on_field_focus_changed(const QString& key, bool focused);
    Q_INVOKABLE void _on_confirm_action(const QString& action);

    // RPCs: any peer, run on the caller too, reliable.
    Q_INVOKABLE void _rpc_go_to_timing();
    Q_INVOKABLE void _rpc_go_to_calibration();
    Q_INVOKABLE void _rpc_go_to_remote();
    Q_INVOKABLE void _rpc_go_to_sensor();
    Q_INVOKABLE void _rpc_go_to_info();
    Q_INVOKABLE void _rpc_done();
    Q_INVOKABLE void _rpc_go_to_calibration_scene();
    Q_INVOKABLE void _rpc_go_to_calibration_test();
    Q_INVOKABLE void _rpc_show_reset_confirm();
    Q_INVOKABLE void _rpc_reset_settings();
    Q_INVOKABLE void _rpc_show_quit_confirm();
    Q_INVOKABLE void _rpc_quit_app();
    Q_INVOKABLE void _rpc_set_setting(const QString& key, const QVariant& value);
    Q_INVOKABLE void _rpc_set_port_field(const QString& key, const QVariant& value, const QVariant& caret);
    Q_INVOKABLE void _rpc_set_server_name(const QVariant& name, const QVariant& caret);
    // A remote that opens the page asks for the simulator's form.
    Q_INVOKABLE void _rpc_request_form_state();
    Q_INVOKABLE void _rpc_apply_form_state(const QVariantMap& state);

    void _apply_network_settings();
    void _apply_system_info();
    void _apply_local_settings();
    void _save_local_settings();
    // False (with an alert) when the network service refused nothing because
    // the page refused the ports first.
    bool _save_network_settings();
    void _update_apk_qr();
    void _quit();
    void _end_instance();

    // Whether a value from a peer fits the key's control; "" or the reason.
    QString check_peer_value(const QString& key, const QVariant& value) const;

    void _enter_tree() override;
    void _ready() override;

signals:
    void values_changed();
    void active_panel_changed();
    void post_round_time_visible_changed();
    void system_info_changed();
    void qr_changed();
    void qr_image_changed();
    // The layout puts the caret of that field's text line at the column.
    void caret_requested(const QString& key, int column);

private:
    void _go_to_panel(const QString& name);
    engine::Task<> _run_panel_swaps();
    void _set_active_panel(const QString& name);
    void _set_value(const QString& key, const QVariant& value);
    void _set_post_round_score_time_visibility();
    void _broadcast_setting(const QString& key, const QVariant& value);
    void _port_changed(const char* key, double value, int caret);
    void _apply_mirrored_text(const QString& key, const QVariant& value, int caret);
    bool _is_own_call() const;
    bool _from_simulator() const;
    void _warn_dropped(const QString& what, const QString& key) const;
    void _save_and_change(const QString& scene, bool free_after);
    QVariant _default_of(const Field& f) const;
    QVariant _as_kind(const Field& f, const QVariant& v) const;
    int _arrow_count() const;
    void _apply_qr_image(quint64 seq, const QImage& image);
    void _ask(const QVariantMap& data);

    QVariantMap _values;
    QString _active_panel;
    QString _queued_panel;
    bool _swapping = false;
    bool _leaving = false;
    // The simulator's broadcast may reach a remote that already ends by its own confirmation.
    bool _quitting = false;
    bool _form_syncing = false;
    bool _fields_connected = false;
    bool _post_round_time_visible = true;
    bool _qr_column_visible = false;
    bool _installer_available = false;
    QString _local_ip;
    QString _version_text;
    QString _qr_ip;
    QString _qr_url;
    QImage _qr_image;
    quint64 _qr_seq = 0;
    QString _focused_key;
    QPointer<ConfirmSpawner> _confirm_spawner;
};
