#pragma once
// The network service, in both editions. On the simulator: the WebSocket
// server (peer 1, the authority) with the greeting of each remote, the LAN
// announcement and the file server child. On a remote: the listener for
// announcements and the client connection, which sends the remote back to
// its lobby when it fails or drops. In both: the port settings, pack
// mounting, the internet check and the machine's LAN addresses. It sends no
// page anywhere itself: the root follows its lobby signals.
#include "app/globals/network/ModuleScan.h"
#include "app/globals/network/NetworkConfig.h"
#include "engine/FileHash.h"
#include "engine/Node.h"
#include <QMap>
#include <QPointer>
#include <QThread>
#include <QThreadPool>
#include <memory>

class FileServer;
class Files;
class NetworkDiscovery;
class QNetworkAccessManager;

class Network : public Node {
    Q_OBJECT
public:
    explicit Network(QQuickItem* parent = nullptr);
    ~Network() override;

    static constexpr const char* SCREENSHOT_PATH = "files/exports/screenshot.jpg";
    // The internet probe's address is the settings key below (in
    // "settings.json"); without it the public probe is asked.
    static constexpr const char* PROBE_URL_KEY = "internetProbeUrl";
    static constexpr const char* DEFAULT_PROBE_URL = "http://connectivitycheck.gstatic.com/generate_204";
    static constexpr int PROBE_TIMEOUT_MSEC = 10000;
    static constexpr const char* PORT_IN_USE_TEXT = "Communication port %1 is in use. Change it in Settings > Remote.";

    const NetworkConfig& config() const { return _config; }
    NetworkDiscovery* discovery() const;
    FileServer* http_server() const;
    // Simulator: what remotes download ("mainVersion.json", "moduleVersions.json").
    // Remote: what the simulator sent.
    const QVariantMap& main_version() const { return _main_version; }
    const QVariantMap& module_files() const { return _module_files; }
    const QVariantList& user_files() const { return _user_files; }
    const QString& remote_version() const { return _remote_version; }
    // Simulator: whether each connected remote has reported its packs loaded.
    const QMap<int, bool>& remote_packs_ready() const { return _remote_packs_ready; }
    const QString& server_ip() const { return _server_ip; }
    // Remote: the simulator's address, before the connection is made (the downloads use it).
    void set_server_ip(const QString& address) { _server_ip = address; }
    bool remote_is_connected_to_host() const { return _remote_is_connected_to_host; }
    // Simulator: set by the two preparations of what remotes download; the
    // announcement starts once both are in (_run_announcement_gate).
    bool main_prepared() const { return _main_prepared; }
    bool modules_prepared() const { return _modules_prepared; }
    bool announcement_started() const { return _announcement_started; }
    // Remote: the lobby's downloads are in; the manifests they followed are
    // what the remote now holds.
    void take_remote_files(const QVariantMap& modules, const QVariantList& users);

    QVariantMap get_settings() const { return _config.to_dict(); }
    void apply_settings(const QVariantMap& new_settings);
    void start_host_services();
    void start_discovery();
    void connect_to_server(const QString& address, int port);
    QString get_files_url() const;
    bool load_resource_pack(const QString& path);
    void load_resource_packs(const QVariantList& paths);
    void store_remote_manifest(const QVariantMap& main, const QVariantMap& modules);
    engine::Task<bool> check_internet();
    QStringList get_local_ips() const;
    QString get_local_ip() const;
    // Simulator: rewrites "exports/userFiles.json".
    void update_user_files_manifest();
    // The same on a worker thread, after a user file was written: hashing a
    // month of statistics never holds up a frame.
    void refresh_user_files_manifest_later();
    // Blocks until a refresh under way has written the list; for tests.
    void finish_user_files_manifest();
    // The shared user files with path, MD5 and size, as remotes download them.
    QVariantList build_user_files_manifest() const;
    bool is_remote() const;

    // RPCs.
    Q_INVOKABLE void set_remote_data(const QVariant& main, const QVariant& modules,
                                     const QVariant& users = QVariantList(), const QVariant& catalogue = QVariantList());
    Q_INVOKABLE void set_remote_version(const QString& version);
    Q_INVOKABLE void remote_packs_loaded();


    // The program's own installed pack, "" when there is none.
    QString installed_pack_path() const;
    // Waits for any preparation thread still running.
    void wait_for_preparations();

    void _enter_tree() override;
    void _exit_tree() override;

signals:
    void discovery_server_found(const QVariantMap& info);
    void remote_manifest_received(const QVariantMap& main_version, const QVariantMap& module_files, const QVariantList& user_files);
    void remote_disconnected();
    void remote_packs_ready_received(int peer);
    // Remote: the connection failed or dropped; the remote goes back to its lobby.
    void lobby_needed();
    // Simulator, with remotes connected: the communication port changed, so
    // each remote goes back to its lobby and is told the new ports.
    void server_port_moved(int server_port, int http_port);

private:
    // Tests that set up a state of these directly.
    friend class TestNetworkService;
    friend class TestPreparations;
    friend class TestJoinEndToEnd;
    friend class TestRemoteLobby;
    friend struct BenchMatch;   // measures the list with a cold hash cache
    NetworkConfig _config;
    QPointer<NetworkDiscovery> _discovery;
    QPointer<FileServer> _http_server;
    QVariantMap _main_version;
    QVariantMap _module_files;
    QVariantList _user_files;
    QString _remote_version = QStringLiteral("0.0.0");
    QMap<int, bool> _remote_packs_ready;
    QString _server_ip;
    bool _remote_is_connected_to_host = false;
    bool _main_prepared = false;
    bool _modules_prepared = false;
    bool _announcement_started = false;
    void _start_server();
    void _watch_files(Node* node);
    void _remember_user_file_hash(const QString& abs_path, qint64 size, const QDateTime& modified, const QString& md5);
    static void _write_user_files_list(const QString& exports, const QVariantList& list);
    QSet<QString> _video_module_keys() const;
    void _mount_installed_packs(const QStringList& packs);
    void _on_peer_connected(int peer);
    void _on_peer_disconnected(int peer);
    void _on_connected_to_server();
    void _on_connection_failed();
    void _set_replication_visibility(int peer, bool visible);
    void _copy_settings_to_discovery();
    QVariantList _catalogue_list() const;
    QString _probe_url() const;
    // Run after each preparation result.
    void _run_announcement_gate();

    // The preparations of what remotes download, each on a worker thread of
    // its own; their results come back to the main thread between frames.
    static QVariantMap _prepare_main(const QString& installed_pack, const QString& exports_dir, const QString& app_version);
    static ModuleScanResult _scan_modules(const QString& modules_dir, const QSet<QString>& video_keys);
    void _apply_main_result(const QVariantMap& record);
    void _apply_modules_result(const ModuleScanResult& result);
    // Waits, then starts both preparations again.
    void _start_preparations();
    QNetworkAccessManager* _http = nullptr;
    std::unique_ptr<QThread> _main_thread;
    std::unique_ptr<QThread> _modules_thread;
    // (relative, absolute) paths of the shared user files.
    QList<std::pair<QString, QString>> _user_file_paths() const;
    static QVariantList _manifest_of(const QList<std::pair<QString, QString>>& paths, FileHashCache& hashes);
    // Month statistics files grow large; unchanged ones are not hashed again.
    std::shared_ptr<FileHashCache> _user_file_hashes = std::make_shared<FileHashCache>();
    QThreadPool _manifest_pool;   // one thread: refreshes run in order
};
