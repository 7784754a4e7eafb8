#pragma once
// The remote's first page: the simulators heard on the network as cards,
// the address fields a tap on a card fills, and "Connect": it fetches the
// simulator's three manifests, refuses another app version, deletes what the
// simulator no longer has, downloads what differs by MD5 (at most 5 at
// once), mounts the packs, has Main rebuild its services over the new files,
// opens the WebSocket connection and frees itself. The simulator's page
// spawner then brings the page the simulator shows.
//
// The page's state and its rules are its model's; the page runs the attempt.
// Children the layout gives: "LobbySimulatorScroll" (the row, content
// "CardsContainer"), "Description", "SettingsPanel", "DownloadsPanel" with
// "Downloads", and the buttons "Next", "Connect", "Refresh".
#include "app/globals/network/RemoteDownloadPlan.h"
#include "app/ui/pages/RemoteLobbyModel.h"
#include "engine/Node.h"
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class Confirm;
class LobbySimulatorScroll;
class Network;
class QNetworkAccessManager;
class QNetworkReply;
class RemoteDownloadList;

class RemoteLobbyPage : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RemoteLobbyModel* model READ model CONSTANT)
    // Made once the page is in the tree (its cards run on the tree's clock).
    Q_PROPERTY(RemoteDownloadList* downloads READ downloads NOTIFY downloads_changed)
public:
    explicit RemoteLobbyPage(QQuickItem* parent = nullptr);
    ~RemoteLobbyPage() override;
    static constexpr const char* SCENE_PATH = "app/ui/pages/RemoteLobby";
    static constexpr double MANIFEST_TIMEOUT = 10.0;
    static constexpr qint64 MAX_MANIFEST_BYTES = qint64{16} * 1024 * 1024;
    static constexpr const char* QUIT_TEXT = "Are you sure you want to quit?";

    RemoteLobbyModel* model() { return &_model; }
    RemoteDownloadList* downloads() const { return _downloads; }
    bool manifest_applied() const { return _manifest_applied; }
    LobbySimulatorScroll* row() const;

    // The absolute path of `relative` in `user_dir`, or "" when the real
    // path (links followed) would lie outside it.
    static QString destination_inside(const QString& user_dir, const QString& relative);

    // Handlers.
    Q_INVOKABLE void _on_connect_pressed();
    Q_INVOKABLE void _on_refresh_pressed();
    Q_INVOKABLE void _on_next_button_up();
    Q_INVOKABLE void _on_quit_button_up();
    void _on_remote_manifest_received(const QVariantMap& main_version, const QVariantMap& module_files, const QVariantList& user_files);
    void _on_remote_disconnected();

    void _ready() override;
    void _process(double delta) override;

signals:
    void downloads_changed();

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
    // Removes the ".part" files of the download folders that `owned` (destinations relative to the user folder) does not name.
    void _remove_orphan_parts(const QSet<QString>& owned);
    Network* network() const;
    QString user_dir() const;

    RemoteLobbyModel _model;
    RemoteDownloadList* _downloads;
    QNetworkAccessManager* _http;
    QPointer<QNetworkReply> _manifest_reply;
    QPointer<Confirm> _quit_confirm;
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
