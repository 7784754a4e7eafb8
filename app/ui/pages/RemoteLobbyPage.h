#pragma once
// The remote's first page: the simulators heard on the network as cards,
// the address fields a tap on a card fills, and "Connect": it fetches the
// simulator's three manifests, refuses another app version, deletes what the
// simulator no longer has, downloads what differs by MD5 (at most 5 at
// once), mounts the packs, has Main rebuild its services over the new files,
// opens the WebSocket connection and frees itself. The simulator's page
// spawner then brings the page the simulator shows.
//
// Children the layout gives: "LobbySimulatorScroll" (the row, content
// "CardsContainer"), "Description", "SettingsPanel", "DownloadsPanel" with
// "Downloads", and the buttons "Next", "Connect", "Refresh".
#include "app/globals/network/RemoteDownloadPlan.h"
#include "engine/Node.h"
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class Confirm;
class LobbySimulatorList;
class LobbySimulatorScroll;
class Network;
class QNetworkAccessManager;
class QNetworkReply;
class RemoteDownloadList;

class RemoteLobbyPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString description READ description NOTIFY description_changed)
    Q_PROPERTY(bool next_visible READ next_visible NOTIFY next_visible_changed)
    Q_PROPERTY(bool settings_visible READ settings_visible NOTIFY settings_visible_changed)
    Q_PROPERTY(bool downloads_visible READ downloads_visible NOTIFY downloads_visible_changed)
    Q_PROPERTY(QString server_ip READ server_ip WRITE set_server_ip NOTIFY fields_changed)
    Q_PROPERTY(int server_port READ server_port WRITE set_server_port NOTIFY fields_changed)
    Q_PROPERTY(int http_port READ http_port WRITE set_http_port NOTIFY fields_changed)
    Q_PROPERTY(LobbySimulatorList* simulators READ simulators CONSTANT)
    // Made once the page is in the tree (its cards run on the tree's clock).
    Q_PROPERTY(RemoteDownloadList* downloads READ downloads NOTIFY downloads_changed)
public:
    explicit RemoteLobbyPage(QQuickItem* parent = nullptr);
    ~RemoteLobbyPage() override;
    static constexpr const char* SCENE_PATH = "app/ui/pages/RemoteLobby";
    static constexpr int DEFAULT_SERVER_PORT = 45556;
    static constexpr int DEFAULT_HTTP_PORT = 8080;
    static constexpr int MAX_VISIBLE_CARDS = 5;
    static constexpr double MANIFEST_TIMEOUT = 10.0;
    static constexpr qint64 MAX_MANIFEST_BYTES = qint64{16} * 1024 * 1024;

    static constexpr const char* SELECT_TEXT = "Select a simulator from the list or enter server details in Settings.";
    static constexpr const char* FOUND_TEXT = "Select a simulator below, then tap Connect.\n\nTap settings for advanced options.";
    static constexpr const char* DETAILS_TEXT = "%1\n\nIP: %2\nServer port: %3\nHTTP port: %4";
    static constexpr const char* SEARCHING_TEXT = "Searching for simulators...";
    static constexpr const char* LOADING_TEXT = "Loading simulator info...";
    static constexpr const char* NO_IP_TEXT = "Enter a server IP.";
    static constexpr const char* UNAVAILABLE_TEXT = "Connection unavailable.";
    static constexpr const char* NO_RESPONSE_TEXT = "No response from simulator.";
    static constexpr const char* UPDATE_ALERT = "Remote App Update Required";
    static constexpr const char* UPDATE_TEXT =
        "Remote App Update Required\n\nPlease go to Settings > Remote on the main computer and scan the QR code to download the update.";
    static constexpr const char* CHECKING_TEXT = "Checking downloads...";
    static constexpr const char* FAILED_TEXT = "Download failed. Please retry.";
    static constexpr const char* CONNECTED_TEXT = "Connected.";
    static constexpr const char* QUIT_TEXT = "Are you sure you want to quit?";

    QString description() const { return _description; }
    bool next_visible() const { return _next_visible; }
    bool settings_visible() const { return _settings_visible; }
    bool downloads_visible() const { return _downloads_visible; }
    QString server_ip() const { return _server_ip; }
    void set_server_ip(const QString& ip);
    int server_port() const { return _server_port; }
    void set_server_port(int port);
    int http_port() const { return _http_port; }
    void set_http_port(int port);
    LobbySimulatorList* simulators() const { return _simulators; }
    RemoteDownloadList* downloads() const { return _downloads; }
    QString selected_server_key() const { return _selected_server_key; }
    bool manifest_applied() const { return _manifest_applied; }
    LobbySimulatorScroll* row() const;

    // The absolute path of `relative` in `user_dir`, or "" when the real
    // path (links followed) would lie outside it.
    static QString destination_inside(const QString& user_dir, const QString& relative);

    // Handlers.
    Q_INVOKABLE void _on_server_found(const QVariantMap& info);
    Q_INVOKABLE void _on_card_pressed(const QString& server_key);
    Q_INVOKABLE void _on_connect_pressed();
    Q_INVOKABLE void _on_refresh_pressed();
    Q_INVOKABLE void _on_settings_button_up();
    Q_INVOKABLE void _on_next_button_up();
    Q_INVOKABLE void _on_quit_button_up();
    void _on_remote_manifest_received(const QVariantMap& main_version, const QVariantMap& module_files, const QVariantList& user_files);
    void _on_remote_disconnected();

    void _ready() override;
    void _process(double delta) override;

signals:
    void description_changed();
    void next_visible_changed();
    void settings_visible_changed();
    void downloads_visible_changed();
    void downloads_changed();
    void fields_changed();

private:
    struct ManifestReply {
        bool started = false;
        int error = 0;
        int status = 0;
        QByteArray body;
    };
    engine::Task<> _fetch_manifest_over_http(QString address, int http_port);
    engine::Task<ManifestReply> _request_manifest_json(QString url);
    void _queue_downloads(bool apply_after);
    void _start_plan(const RemoteDownloadPlan::Manifests& manifests, const QHash<QString, QString>& sums, bool apply_after);
    engine::Task<> _apply_downloads();
    void _on_all_downloads_succeeded();
    void _forget_simulators();
    // Removes the ".part" files of the download folders that `owned` (destinations relative to the user folder) does not name.
    void _remove_orphan_parts(const QSet<QString>& owned);
    Network* network() const;
    QString user_dir() const;
    void set_description(const QString& text);
    void set_next_visible(bool on);
    void set_downloads_visible(bool on);

    LobbySimulatorList* _simulators;
    RemoteDownloadList* _downloads;
    QNetworkAccessManager* _http;
    QPointer<QNetworkReply> _manifest_reply;
    QPointer<Confirm> _quit_confirm;
    QString _description;
    bool _next_visible = false;
    bool _settings_visible = false;
    bool _downloads_visible = false;
    QString _server_ip;
    int _server_port = DEFAULT_SERVER_PORT;
    int _http_port = DEFAULT_HTTP_PORT;
    QString _selected_server_key;
    QVariantMap _current_main;
    QVariantMap _current_modules;
    QVariantList _current_users;
    RemoteDownloadPlan::Manifests _current_plan;
    QStringList _replaced_packs;
    bool _apply_after_downloads = false;
    bool _manifest_applied = false;
    bool _connect_after_apply = false;
    QString _pending_address;
    int _pending_server_port = 0;
    int _attempt = 0;   // a newer Connect (or a disconnection) drops the answers of older ones
};
