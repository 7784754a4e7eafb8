#pragma once
// The settings page: the node that puts its model (SettingsModel: the
// fields, their values and rules) in the tree, runs the panel swaps, the
// save points and the confirmations, and declares the page's peer table.
// Only the simulator writes, at Done, Calibrate, Test calibration and a
// panel's Reset; a refused port keeps every peer on the page. The Remote
// panel also shows where a tablet downloads the remote edition, as text and
// as a QR code.
#include "app/ui/pages/SettingsModel.h"
#include "engine/Node.h"
#include <QImage>
#include <QtQml/qqmlregistration.h>
#include <functional>

class PageSnapshot;

class SettingsPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(SettingsModel* model READ model CONSTANT)
    Q_PROPERTY(bool qr_column_visible READ qr_column_visible NOTIFY system_info_changed)
    Q_PROPERTY(QString local_ip READ local_ip NOTIFY system_info_changed)
    Q_PROPERTY(QString version_text READ version_text NOTIFY system_info_changed)
    Q_PROPERTY(bool installer_available READ installer_available NOTIFY qr_changed)
    Q_PROPERTY(QString qr_url READ qr_url NOTIFY qr_changed)
    // A QImage; typed loosely because QML tooling knows no QImage.
    Q_PROPERTY(QVariant qr_picture READ qr_picture NOTIFY qr_image_changed)
public:
    explicit SettingsPage(QQuickItem* parent = nullptr);

    static constexpr const char* RESET_TEXT = "This will reset the %1 settings to their default values. Continue?";
    static constexpr const char* QUIT_TEXT = "Are you sure you want to quit?";
    static constexpr const char* RESET_NAME = "ConfirmReset";
    static constexpr const char* QR_PATH = "Remote/QRColumn/QRRow/APKDownloadQR";
    static constexpr const char* POST_ROUND_ROW = "Timing/PostRoundScoreTime";
    static constexpr int MAX_REFUSAL_LENGTH = 400;

    SettingsModel* model() { return &_model; }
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

    QQuickItem* panel(const QString& name) const;
    QQuickItem* _get_active_panel() const;
    QString _get_reset_panel_label() const;

    // Layout handlers.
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
    // A user's edit of a field (toggle, number, arrow type).
    Q_INVOKABLE void _on_field_changed(const QString& key, const QVariant& value);
    Q_INVOKABLE void _on_enable_discovery_toggled(bool on);
    Q_INVOKABLE void _on_discovery_port_value_changed(double value, int caret);
    Q_INVOKABLE void _on_download_port_value_changed(double value, int caret);
    Q_INVOKABLE void _on_com_port_value_changed(double value, int caret);
    Q_INVOKABLE void _on_server_name_text_changed(const QString& text, int caret);
    Q_INVOKABLE void _on_confirm_action(const QString& action);

    // RPCs without a model command (see the peer table).
    Q_INVOKABLE void _rpc_go_to_timing();
    Q_INVOKABLE void _rpc_go_to_calibration();
    Q_INVOKABLE void _rpc_go_to_remote();
    Q_INVOKABLE void _rpc_go_to_sensor();
    Q_INVOKABLE void _rpc_go_to_info();
    Q_INVOKABLE void _rpc_done();
    Q_INVOKABLE void _rpc_go_to_calibration_scene();
    Q_INVOKABLE void _rpc_go_to_calibration_test();
    Q_INVOKABLE void _rpc_leave(const QString& scene);
    Q_INVOKABLE void _rpc_show_refusal(const QString& text);
    Q_INVOKABLE void _rpc_show_reset_confirm();
    Q_INVOKABLE void _rpc_show_quit_confirm();
    Q_INVOKABLE void _rpc_quit_app();

    void _reset_settings();
    void _apply_system_info();
    void _save_local_settings();
    // The reason the network service would refuse the wanted values, or "".
    QString _network_refusal() const;
    void _save_network_settings();
    void _update_apk_qr();
    void _quit();
    void _end_instance();

    void _ready() override;

signals:
    void system_info_changed();
    void qr_changed();
    void qr_image_changed();

private:
    void _go_to_panel(const QString& name);
    engine::Task<> _run_panel_swaps();
    void _take_whole(const QVariantMap& state);
    void _save_and_change(const QString& scene);
    void _send_edit(const char* wire, const QString& key, const QVariant& value, const QVariant& caret = {});
    void _apply_qr_image(quint64 seq, const QImage& image);

    SettingsModel _model;
    PageSnapshot* _snapshot;
    QString _queued_panel;
    bool _swapping = false;
    bool _leaving = false;
    // The simulator's broadcast may reach a remote that already ends by its own confirmation.
    bool _quitting = false;
    bool _qr_column_visible = false;
    bool _installer_available = false;
    QString _local_ip;
    QString _version_text;
    QString _qr_ip;
    QString _qr_url;
    QImage _qr_image;
    quint64 _qr_seq = 0;
};
