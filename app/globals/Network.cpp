#include "app/globals/Network.h"
#include "engine/FileHash.h"
#include "app/globals/Alerts.h"
#include "app/globals/Calibration.h"
#include "app/globals/Database.h"
#include "app/globals/Files.h"
#include "app/globals/Globals.h"
#include "app/globals/Modules.h"
#include "app/globals/Services.h"
#include "app/globals/network/FileServer.h"
#include "app/globals/network/LocalAddresses.h"
#include "app/globals/network/ManifestJson.h"
#include "app/globals/network/NetworkDiscovery.h"
#include "app/globals/network/PackExport.h"
#include "engine/Resources.h"
#include "engine/SceneRegistry.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerSynchronizer.h"
#include "engine/multiplayer/WebSocketClientPeer.h"
#include "engine/multiplayer/WebSocketServerPeer.h"
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <cstdio>

VELMO_SCENE("app/globals/Network", Network);

Network::Network(QQuickItem* parent) : Node(parent) {
    _manifest_pool.setMaxThreadCount(1);
    // The handshake: the simulator's data to a remote, the remote's version
    // to every peer, its report of loaded packs to the simulator alone.
    using R = PeerRole;
    peer_table({
        {"set_remote_data", R::Simulator, false},
        {"set_remote_version", R::AnyPeer, true},
        {"remote_packs_loaded", R::ToSimulator, false},
    });
}

Network::~Network() { wait_for_preparations(); }

bool Network::is_remote() const { return globals_of(this) && globals_of(this)->is_remote(); }

void Network::_enter_tree() {
    _config.settings_path = tree()->user_data_dir() + QLatin1Char('/') + QLatin1String(NetworkConfig::FILE_NAME);
    _config.load_settings();

    auto* d = new NetworkDiscovery(globals_of(this)->options().discovery_target);
    d->set_name(QStringLiteral("NetworkDiscovery"));
    connect(d, &NetworkDiscovery::server_found, this, &Network::discovery_server_found);
    _discovery = d;
    add_child(d);

    if (tree()->can_instantiate(QLatin1String(FileServer::SCENE_PATH))) {
        QQuickItem* item = tree()->instantiate(QLatin1String(FileServer::SCENE_PATH));
        if (auto* fs = qobject_cast<FileServer*>(item)) {
            _http_server = fs;
            add_child(fs);
        } else {
            delete item;
        }
    }

    MultiplayerAPI* mp = multiplayer();
    connect(mp, &MultiplayerAPI::peer_connected, this, &Network::_on_peer_connected, Qt::UniqueConnection);
    connect(mp, &MultiplayerAPI::peer_disconnected, this, &Network::_on_peer_disconnected, Qt::UniqueConnection);
    connect(mp, &MultiplayerAPI::connected_to_server, this, &Network::_on_connected_to_server, Qt::UniqueConnection);
    connect(mp, &MultiplayerAPI::connection_failed, this, &Network::_on_connection_failed, Qt::UniqueConnection);

    // Files is created after this service; its writes reach the manifest
    // through its signal, so it never calls back into the network.
    connect(tree(), &SceneTree::node_added, this, &Network::_watch_files, Qt::UniqueConnection);
    if (Services* s = services_of(this); s && s->Files) _watch_files(s->Files);

    if (is_remote()) start_discovery();
    else start_host_services();
}

void Network::_watch_files(Node* node) {
    auto* files = qobject_cast<Files*>(node);
    if (!files) return;
    connect(files, &Files::user_file_hashed, this, &Network::_remember_user_file_hash, Qt::UniqueConnection);
    connect(files, &Files::user_files_changed, this, &Network::refresh_user_files_manifest_later, Qt::UniqueConnection);
}

void Network::_remember_user_file_hash(const QString& abs_path, qint64 size, const QDateTime& modified, const QString& md5) {
    _user_file_hashes->remember(abs_path, size, modified, md5);
}

void Network::_exit_tree() {
    wait_for_preparations();
    if (_discovery) _discovery->stop();
    if (_http_server) _http_server->stop();
}

// ---- Simulator ----

void Network::start_host_services() {
    _config.thumbnail_path = QLatin1String(SCREENSHOT_PATH);
    _start_server();
    _start_preparations();
}

QString Network::installed_pack_path() const {
    const QString given = globals_of(this)->options().own_pack_path;
    if (!given.isEmpty()) return QFileInfo(given).isFile() ? given : QString();
    const QFileInfo exe(QCoreApplication::applicationFilePath());
    const QString pack = exe.suffix().isEmpty() ? exe.filePath() + QStringLiteral(".pck")
                                                : exe.path() + QLatin1Char('/') + exe.completeBaseName() + QStringLiteral(".pck");
    return QFileInfo(pack).isFile() ? pack : QString();
}

QVariantMap Network::_prepare_main(const QString& installed_pack, const QString& exports_dir, const QString& app_version) {
    return PackExport::prepare(installed_pack, exports_dir, app_version);
}

ModuleScanResult Network::_scan_modules(const QString& modules_dir, const QSet<QString>& video_keys) {
    return ModuleScan::scan(modules_dir, video_keys);
}

// The definitions are read here, on the main thread: the mount table is not
// shared with the workers.
QSet<QString> Network::_video_module_keys() const {
    QSet<QString> keys;
    Resources* res = tree()->resources();
    for (const QString& name : res->list_dir(QStringLiteral("modules"))) {
        if (!name.endsWith(QLatin1String(".json"))) continue;
        const QJsonDocument doc = QJsonDocument::fromJson(res->read(QStringLiteral("modules/") + name));
        if (doc.object().value(QLatin1String("type")).toString().compare(QLatin1String("video"), Qt::CaseInsensitive) == 0)
            keys.insert(name.left(name.size() - 5));
    }
    return keys;
}

void Network::wait_for_preparations() {
    for (std::unique_ptr<QThread>* t : {&_main_thread, &_modules_thread}) {
        if (!*t) continue;
        (*t)->wait();
        t->reset();
    }
}

// Each worker hands its result over by a queued call, which runs between
// frames on the main thread; a result that arrives after this node left the
// tree is dropped.
void Network::_start_preparations() {
    wait_for_preparations();
    const QString user = tree()->user_data_dir();
    const QString pack = installed_pack_path();
    const QString version = _config.app_version;
    _main_thread.reset(QThread::create([this, pack, user, version] {
        const QVariantMap record = _prepare_main(pack, user + QStringLiteral("/exports"), version);
        QMetaObject::invokeMethod(
            this, [this, record] { _apply_main_result(record); }, Qt::QueuedConnection);
    }));
    const QSet<QString> video_keys = _video_module_keys();
    _modules_thread.reset(QThread::create([this, user, video_keys] {
        const ModuleScanResult result = _scan_modules(user + QStringLiteral("/modules"), video_keys);
        QMetaObject::invokeMethod(
            this, [this, result] { _apply_modules_result(result); }, Qt::QueuedConnection);
    }));
    _main_thread->start();
    _modules_thread->start();
}

void Network::_apply_main_result(const QVariantMap& record) {
    if (!is_inside_tree() || record.isEmpty()) return;
    _main_version = record;
    ManifestJson::write(tree()->user_data_dir() + QStringLiteral("/exports/") + QLatin1String(PackExport::MAIN_VERSION_NAME), _main_version);
    update_user_files_manifest();
    if (_http_server) _http_server->start(_config.http_port);
    _main_prepared = true;
    _run_announcement_gate();
}

void Network::_apply_modules_result(const ModuleScanResult& result) {
    if (!is_inside_tree()) return;
    _module_files = result.manifest;
    ManifestJson::write(tree()->user_data_dir() + QStringLiteral("/exports/moduleVersions.json"), _module_files);
    update_user_files_manifest();
    _mount_installed_packs(result.packs);
    if (_http_server) _http_server->start(_config.http_port);
    _modules_prepared = true;
    _run_announcement_gate();
}

// The module registry mounts the same packs at its start; one already
// mounted is not mounted twice.
void Network::_mount_installed_packs(const QStringList& packs) {
    QVariantList todo;
    for (const QString& p : packs)
        if (!tree()->resources()->is_mounted(p)) todo.append(p);
    if (!todo.isEmpty()) load_resource_packs(todo);
}

void Network::_start_server() {
    MultiplayerAPI* mp = multiplayer();
    if (!mp) return;
    if (mp->has_multiplayer_peer()) {
        mp->set_multiplayer_peer(nullptr);
        _on_peer_disconnected(0);
        // The old server's remotes went with it, unannounced: nobody is
        // connected any more, whether or not the new server comes up.
        _remote_packs_ready.clear();
        if (_http_server) _http_server->set_screenshot_paused(false);
    }
    auto* server = new WebSocketServerPeer;
    if (!server->listen(quint16(_config.server_port))) {
        qCritical("Failed to start WebSocket server: %s", qUtf8Printable(server->error_string()));
        delete server;
        mp->set_multiplayer_peer(new OfflineMultiplayerPeer);
        globals_of(this)->alerts()->show_alert(QString::fromLatin1(PORT_IN_USE_TEXT).arg(_config.server_port));
        return;
    }
    mp->set_multiplayer_peer(server);
}

void Network::_copy_settings_to_discovery() {
    if (!_discovery) return;
    _discovery->discovery_port = _config.discovery_port;
    _discovery->server_name = _config.server_name;
    _discovery->server_port = _config.server_port;
    _discovery->http_port = _config.http_port;
    _discovery->app_version = _config.app_version;
    _discovery->thumbnail_path = _config.thumbnail_path;
}

void Network::_run_announcement_gate() {
    if (!_main_prepared || !_modules_prepared || !_config.discovery_enabled || _announcement_started || !_discovery) return;
    _announcement_started = true;
    _copy_settings_to_discovery();
    _discovery->start_broadcasting();
}

void Network::_on_peer_connected(int peer) {
    if (!is_inside_tree() || is_remote()) return;
    if (_http_server) _http_server->set_screenshot_paused(true);
    _set_replication_visibility(peer, false);
    _remote_packs_ready.insert(peer, false);
    rpc_id(peer, QStringLiteral("set_remote_data"), {_main_version, _module_files, build_user_files_manifest(), _catalogue_list()});
}

void Network::_set_replication_visibility(int peer, bool visible) {
    Services* s = services_of(this);
    if (!s) return;
    for (Node* service : {static_cast<Node*>(s->Modules.data()), static_cast<Node*>(s->Calibration.data())}) {
        if (!service) continue;
        for (QQuickItem* c : service->childItems()) {
            auto* sync = qobject_cast<MultiplayerSynchronizer*>(c);
            if (!sync) continue;
            sync->set_visibility_for(peer, visible);
            if (visible) sync->update_visibility(peer);
            break;
        }
    }
}

void Network::remote_packs_loaded() {
    // A call made on this machine names no remote.
    const int sender = multiplayer()->get_remote_sender_id();
    if (sender == 0) return;
    _remote_packs_ready.insert(sender, true);
    _set_replication_visibility(sender, true);
    emit remote_packs_ready_received(sender);
}

void Network::set_remote_version(const QString& version) { _remote_version = version; }

QVariantList Network::_catalogue_list() const {
    Services* s = services_of(this);
    if (!s || !s->Database) return {};
    const QVariant list = s->Database->Modules;
    if (list.typeId() != QMetaType::QVariantList) return {};
    QVariantList out;
    for (const QVariant& e : list.toList())
        if (e.typeId() == QMetaType::QVariantMap && !e.toMap().isEmpty()) out.append(e);
    return out;
}

QList<std::pair<QString, QString>> Network::_user_file_paths() const {
    Services* s = services_of(this);
    if (!s || !s->Files) return {};
    Files* files = s->Files;
    QStringList paths;
    for (const char* name : {"favorites.json", "shooters.json", "settings.json"})
        if (QFileInfo(files->user_path(QLatin1String(name))).isFile()) paths.append(QLatin1String(name));
    paths += files->list_user_files_by_prefix(QStringLiteral("stats_"), QStringLiteral(".json"), QStringLiteral("stats/"));
    paths += files->list_user_files_by_prefix(QStringLiteral("Collection_"), QStringLiteral(".json"), QStringLiteral("modules/"));
    QList<std::pair<QString, QString>> out;
    for (const QString& p : std::as_const(paths)) out.append({p, files->user_path(p)});
    return out;
}

QVariantList Network::_manifest_of(const QList<std::pair<QString, QString>>& paths, FileHashCache& hashes) {
    QVariantList out;
    for (const auto& [p, abs] : paths)
        out.append(QVariantMap{{QStringLiteral("path"), p}, {QStringLiteral("hash"), hashes.md5_hex(abs)}, {QStringLiteral("size"), QFileInfo(abs).size()}});
    return out;
}

QVariantList Network::build_user_files_manifest() const { return _manifest_of(_user_file_paths(), *_user_file_hashes); }

// Replaced whole by a rename, but not synced: the list is made again from the
// files at every start, so a save pays for its one fsync only (the month's).
void Network::_write_user_files_list(const QString& exports, const QVariantList& list) {
    QDir().mkpath(exports);
    const QString target = exports + QStringLiteral("/userFiles.json");
    const QString part = target + QStringLiteral(".part");
    QFile f(part);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate)) return;
    const QByteArray text = ManifestJson::compact(list);
    const bool written = f.write(text) == text.size();
    f.close();
    if (!written || std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) QFile::remove(part);
}

void Network::update_user_files_manifest() {
    Services* s = services_of(this);
    if (is_remote() || !s || !s->Files) return;
    _write_user_files_list(tree()->user_data_dir() + QStringLiteral("/exports"), build_user_files_manifest());
}

void Network::refresh_user_files_manifest_later() {
    Services* s = services_of(this);
    if (is_remote() || !s || !s->Files) return;
    const QString exports = tree()->user_data_dir() + QStringLiteral("/exports");
    // One thread runs the refreshes in order, each with the files listed now;
    // what a later one finds unchanged is not hashed again.
    _manifest_pool.start([exports, paths = _user_file_paths(), hashes = _user_file_hashes] {
        _write_user_files_list(exports, _manifest_of(paths, *hashes));
    });
}

void Network::finish_user_files_manifest() { _manifest_pool.waitForDone(); }

// ---- Both editions ----

void Network::apply_settings(const QVariantMap& new_settings) {
    const int old_server_port = _config.server_port;
    const int old_http_port = _config.http_port;
    _config.apply_dict(new_settings);
    _config.save_settings();
    if (is_remote()) {
        start_discovery();
        return;
    }
    if (_config.server_port != old_server_port) {
        if (multiplayer()->has_multiplayer_peer()) emit server_port_moved(_config.server_port, _config.http_port);
        tree()->call_deferred(this, [this] { _start_server(); });
    }
    if (_config.http_port != old_http_port && _http_server) _http_server->start(_config.http_port);
    _copy_settings_to_discovery();
    if (!_discovery) return;
    if (_config.discovery_enabled) _discovery->start_broadcasting();
    else _discovery->stop();
}

void Network::start_discovery() {
    if (!_discovery) return;
    _copy_settings_to_discovery();
    if (_config.discovery_enabled) _discovery->start_listening();
    else _discovery->stop();
}

QString Network::get_files_url() const { return QStringLiteral("http://%1:%2/files").arg(_server_ip).arg(_config.http_port); }

QStringList Network::get_local_ips() const { return LocalAddresses::usable(LocalAddresses::all()); }
QString Network::get_local_ip() const { return LocalAddresses::best(get_local_ips()); }

bool Network::load_resource_pack(const QString& path) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        qWarning("Resource pack not found: %s", qUtf8Printable(path));
        return false;
    }
    const bool ok = tree()->resources()->mount(path);
    qInfo("Mounting resource pack %s (%lld bytes): %s", qUtf8Printable(path), info.size(), ok ? "ok" : "failed");
    if (!ok) qWarning("Failed to load resource pack: %s", qUtf8Printable(path));
    return ok;
}

void Network::load_resource_packs(const QVariantList& paths) {
    qInfo("User data folder: %s", qUtf8Printable(tree()->user_data_dir()));
    for (const QVariant& p : paths) {
        if (p.typeId() != QMetaType::QString) continue;
        qInfo("Loading pack: %s", qUtf8Printable(p.toString()));
        load_resource_pack(p.toString());
    }
}

void Network::store_remote_manifest(const QVariantMap& main, const QVariantMap& modules) {
    const QString exports = tree()->user_data_dir() + QStringLiteral("/exports/");
    ManifestJson::write(exports + QLatin1String(PackExport::MAIN_VERSION_NAME), main);
    ManifestJson::write(exports + QStringLiteral("moduleVersions.json"), modules);
}

QString Network::_probe_url() const {
    QFile f(tree()->user_data_dir() + QStringLiteral("/settings.json"));
    if (f.open(QIODevice::ReadOnly)) {
        const QString url = QJsonDocument::fromJson(f.readAll()).object().value(QLatin1String(PROBE_URL_KEY)).toString();
        if (!url.isEmpty()) return url;
    }
    const QString given = globals_of(this)->options().internet_probe_url;
    return given.isEmpty() ? QLatin1String(DEFAULT_PROBE_URL) : given;
}

engine::Task<bool> Network::check_internet() {
    if (!_http) _http = new QNetworkAccessManager(this);
    QNetworkRequest request{QUrl(_probe_url())};
    // A captive portal's redirect is not the internet.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setTransferTimeout(PROBE_TIMEOUT_MSEC);
    QPointer<QNetworkReply> reply = _http->get(request);
    if (!reply) co_return false;
    if (!reply->isFinished()) co_await wait_for(reply.data(), &QNetworkReply::finished);
    if (!reply) co_return false;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    reply->deleteLater();
    co_return status == 204 || status == 200;
}

// ---- Remote ----

void Network::connect_to_server(const QString& address, int port) {
    _server_ip = address;
    MultiplayerAPI* mp = multiplayer();
    mp->set_multiplayer_peer(nullptr);
    _remote_is_connected_to_host = false;
    auto* client = new WebSocketClientPeer;
    if (!client->connect_to(QUrl(QStringLiteral("ws://%1:%2").arg(address).arg(port)))) {
        qCritical("Failed to connect to server: %s", qUtf8Printable(client->error_string()));
        delete client;
        // The lobby has closed itself by now: show it again.
        emit lobby_needed();
        return;
    }
    mp->set_multiplayer_peer(client);
}

void Network::_on_peer_disconnected(int peer) {
    if (!is_inside_tree()) return;
    _remote_packs_ready.remove(peer);
    MultiplayerAPI* mp = multiplayer();
    if (!is_remote()) {
        emit remote_disconnected();
        if (_http_server && mp->has_multiplayer_peer() && mp->get_peers().isEmpty()) _http_server->set_screenshot_paused(false);
        return;
    }
    if (peer != 1) return;
    emit remote_disconnected();
    _remote_is_connected_to_host = false;
    emit lobby_needed();
}

void Network::_on_connected_to_server() {
    if (!is_inside_tree() || !is_remote()) return;
    _remote_is_connected_to_host = true;
    rpc(QStringLiteral("set_remote_version"), {_config.app_version});
    rpc_id(1, QStringLiteral("remote_packs_loaded"));
}

void Network::_on_connection_failed() {
    if (!is_inside_tree()) return;
    if (is_remote()) _remote_is_connected_to_host = false;
    emit remote_disconnected();
    if (is_remote()) emit lobby_needed();
}

void Network::set_remote_data(const QVariant& main, const QVariant& modules, const QVariant& users, const QVariant& catalogue) {
    if (main.typeId() == QMetaType::QVariantMap) _main_version = main.toMap();
    if (modules.typeId() == QMetaType::QVariantMap) _module_files = modules.toMap();
    if (users.typeId() == QMetaType::QVariantList) _user_files = users.toList();
    Services* s = services_of(this);
    if (is_remote() && catalogue.typeId() == QMetaType::QVariantList && !catalogue.toList().isEmpty() && s && s->Database)
        s->Database->take_modules(catalogue.toList());
    emit remote_manifest_received(_main_version, _module_files, _user_files);
}

NetworkDiscovery* Network::discovery() const { return _discovery; }

FileServer* Network::http_server() const { return _http_server; }

void Network::take_remote_files(const QVariantMap& modules, const QVariantList& users) {
    _module_files = modules;
    _user_files = users;
}
