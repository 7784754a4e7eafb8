#include "app/ui/pages/RemoteLobbyPage.h"
#include "app/Main.h"
#include "app/globals/Files.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "app/globals/Network.h"
#include "app/globals/network/FileHashJob.h"
#include "app/globals/network/OrphanPartFiles.h"
#include "app/ui/components/Confirm.h"
#include "app/ui/components/LobbySimulatorList.h"
#include "app/ui/components/LobbySimulatorScroll.h"
#include "app/ui/components/RemoteDownloadCard.h"
#include "app/ui/components/RemoteDownloadList.h"
#include "engine/LayoutPaths.h"
#include "engine/Resources.h"
#include "engine/SceneRegistry.h"
#include "engine/SceneTree.h"
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>

VELMO_SCENE("app/ui/pages/RemoteLobby", RemoteLobbyPage);
VELMO_LAYOUT_PATHS("app/ui/pages/RemoteLobby", {"LobbySimulatorScroll", "LobbySimulatorScroll/CardsContainer", "Description",
                                                "SettingsPanel", "DownloadsPanel", "DownloadsPanel/Downloads", "Next",
                                                "Connect", "Refresh"});

using Plan = RemoteDownloadPlan;

RemoteLobbyPage::RemoteLobbyPage(QQuickItem* parent) : Node(parent), _downloads(nullptr), _http(new QNetworkAccessManager(this)) {
    // Before the first connection there is no Flags: a tap then always counts.
    _model.simulators()->set_surroundings({[this] { return network() && network()->remote_is_connected_to_host(); },
                                           [this] {
                                               const Main* m = main_of(this);
                                               return m && m->Flags && m->Flags->scrolling;
                                           }});
    connect(&_model, &RemoteLobbyModel::simulators_forgotten, this, [this] {
        if (LobbySimulatorScroll* r = row()) r->set_scroll_horizontal(0.0);
    });
}

RemoteLobbyPage::~RemoteLobbyPage() = default;

LobbySimulatorScroll* RemoteLobbyPage::row() const { return required<LobbySimulatorScroll>(QStringLiteral("LobbySimulatorScroll")); }
Network* RemoteLobbyPage::network() const {
    Main* m = main_of(this);
    return m ? m->Network.data() : nullptr;
}
QString RemoteLobbyPage::user_dir() const { return tree()->user_data_dir(); }

void RemoteLobbyPage::_ready() {
    if (!_downloads) {
        _downloads = new RemoteDownloadList(tree(), this);
        connect(_downloads, &RemoteDownloadList::all_succeeded, this, &RemoteLobbyPage::_on_all_downloads_succeeded);
        connect(_downloads, &RemoteDownloadList::download_failed, &_model,
                [this] { _model.set_description(QLatin1String(RemoteLobbyModel::FAILED_TEXT)); });
        // A failed attempt whose last card has gone leaves no empty panel behind.
        connect(_downloads, &RemoteDownloadList::count_changed, this, [this] {
            if (_downloads->has_failed() && _downloads->rowCount() == 0) _model.set_downloads_visible(false);
        });
        emit downloads_changed();
    }
    if (Network* n = network()) {
        connect(n, &Network::discovery_server_found, &_model, &RemoteLobbyModel::add_simulator, Qt::UniqueConnection);
        connect(n, &Network::remote_manifest_received, this, &RemoteLobbyPage::_on_remote_manifest_received, Qt::UniqueConnection);
        connect(n, &Network::remote_disconnected, this, &RemoteLobbyPage::_on_remote_disconnected, Qt::UniqueConnection);
        _model.take_port_settings(n->get_settings());
    }
    // Fewer cards may leave the row scrolled past its end.
    if (LobbySimulatorScroll* r = row())
        connect(_model.simulators(), &LobbySimulatorList::count_changed, r, [r] { r->set_scroll_horizontal(r->scroll_horizontal()); });
    set_process(true);
    // No download runs before the lobby's own: what a killed one left goes.
    _remove_orphan_parts({});
}

void RemoteLobbyPage::_remove_orphan_parts(const QSet<QString>& owned) {
    for (const QString& rel : OrphanPartFiles::remove(user_dir(), owned))
        qInfo("Remote lobby: deleted %s", qUtf8Printable(rel));
}

void RemoteLobbyPage::_process(double delta) {
    _model.simulators()->tick(delta);
    if (_downloads) _downloads->tick(delta);
}

// ---- Simulators ----

void RemoteLobbyPage::_on_refresh_pressed() {
    _model.refresh();
    if (Network* n = network()) n->start_discovery();
}

void RemoteLobbyPage::_on_next_button_up() {
    if (LobbySimulatorScroll* r = row()) r->next();
}

void RemoteLobbyPage::_on_quit_button_up() {
    if (_quit_confirm) return;
    // This peer's own question: the lobby has no connection to mirror it on.
    Confirm* dialog = Confirm::create(tree(), QLatin1String(QUIT_TEXT));
    if (!dialog) return;
    _quit_confirm = dialog;
    connect(dialog, &Confirm::confirmed, qApp, &QCoreApplication::quit, Qt::QueuedConnection);
    tree_add_child(this, dialog);
}

// ---- A connection attempt ----

void RemoteLobbyPage::_on_connect_pressed() {
    const QString address = _model.connect_address();
    if (address.isEmpty()) return;
    Network* n = network();
    if (!n) return _model.set_description(QLatin1String(RemoteLobbyModel::UNAVAILABLE_TEXT));
    n->apply_settings({{QStringLiteral("serverIP"), address},
                       {QStringLiteral("serverPort"), _model.server_port()},
                       {QStringLiteral("httpPort"), _model.http_port()}});
    n->set_server_ip(address);
    _pending_address = address;
    _pending_server_port = _model.server_port();
    _connect_after_apply = true;
    engine::detach(_fetch_manifest_over_http(address, _model.http_port()));
}

engine::Task<RemoteLobbyPage::ManifestReply> RemoteLobbyPage::_request_manifest_json(QString url) {
    ManifestReply out;
    const QUrl target(url, QUrl::StrictMode);
    if (!target.isValid() || target.host().isEmpty()) {
        out.error = int(QNetworkReply::ProtocolUnknownError);
        co_return out;
    }
    if (_manifest_reply) _manifest_reply->abort();
    QNetworkRequest request(target);
    request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
    QPointer<QNetworkReply> reply = _http->get(request);
    _manifest_reply = reply;
    out.started = true;
    bool too_big = false;
    connect(reply, &QNetworkReply::downloadProgress, reply, [reply, &too_big](qint64 received, qint64 total) {
        if (received <= MAX_MANIFEST_BYTES && total <= MAX_MANIFEST_BYTES) return;
        too_big = true;
        reply->abort();
    });
    // The scene clock bounds the wait, so a simulator that accepts and never answers ends the attempt.
    SceneTreeTimer* timer = tree()->create_timer(MANIFEST_TIMEOUT);
    connect(timer, &SceneTreeTimer::timeout, reply, &QNetworkReply::abort);
    if (!reply->isFinished()) co_await wait_for(reply.data(), &QNetworkReply::finished);
    if (!reply) co_return out;
    disconnect(timer, nullptr, reply, nullptr);
    disconnect(reply, &QNetworkReply::downloadProgress, nullptr, nullptr);
    out.status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply->error() != QNetworkReply::NoError && out.status >= 200 && out.status <= 299 && !too_big) out.status = 0;
    if (!too_big) out.body = reply->readAll();
    reply->deleteLater();
    co_return out;
}

engine::Task<> RemoteLobbyPage::_fetch_manifest_over_http(QString address, int http_port) {
    const int attempt = ++_attempt;
    const QString base = QStringLiteral("http://%1:%2/files/exports").arg(address).arg(http_port);
    struct Step {
        const char* file;
        const char* start_text;
        const char* status_text;
        const char* body_text;
        bool array;
    };
    static const Step steps[] = {
        {"/mainVersion.json", "Could not reach simulator (%1).", "Could not reach simulator (%1).", "Invalid simulator version info.", false},
        {"/moduleVersions.json", "Could not reach simulator (%1).", "Could not reach simulator (%1).", "Invalid module info.", false},
        {"/userFiles.json", "Could not load user files (%1).", "Could not load user files (%1).", "Invalid user file info.", true},
    };
    QVariant values[3];
    for (int i = 0; i < 3; ++i) {
        const Step& s = steps[i];
        const ManifestReply r = co_await _request_manifest_json(base + QLatin1String(s.file));
        if (attempt != _attempt) co_return;
        if (!r.started) co_return _model.set_description(QString::fromLatin1(s.start_text).arg(r.error));
        if (r.status < 200 || r.status > 299) co_return _model.set_description(QString::fromLatin1(s.status_text).arg(r.status));
        QJsonParseError error{};
        const QJsonDocument doc = QJsonDocument::fromJson(r.body, &error);
        if (error.error != QJsonParseError::NoError || (s.array ? !doc.isArray() : !doc.isObject()))
            co_return _model.set_description(QLatin1String(s.body_text));
        values[i] = doc.toVariant();
    }
    _on_remote_manifest_received(values[0].toMap(), values[1].toMap(), values[2].toList());
}

void RemoteLobbyPage::_on_remote_manifest_received(const QVariantMap& main_version, const QVariantMap& module_files,
                                                   const QVariantList& user_files) {
    if (!isVisible()) return;
    if (main_version.isEmpty()) return _model.set_description(QLatin1String(RemoteLobbyModel::NO_RESPONSE_TEXT));
    if (_manifest_applied) {
        // Already loaded: the simulator's user files may have changed since.
        _current_users = user_files;
        if (!user_files.isEmpty()) _queue_downloads(false);
        return;
    }
    Network* n = network();
    const QString own = n ? n->config().app_version : NetworkConfig::program_version();
    const QString version = main_version.value(QStringLiteral("version")).toString();
    if (!version.isEmpty() && version != own) {
        if (Main* m = main_of(this)) m->show_alert(QLatin1String(RemoteLobbyModel::UPDATE_ALERT));
        return _model.set_description(QLatin1String(RemoteLobbyModel::UPDATE_TEXT));
    }
    _current_main = main_version;
    _current_modules = module_files;
    _current_users = user_files;
    _model.set_description(QLatin1String(RemoteLobbyModel::CHECKING_TEXT));
    _queue_downloads(true);
}

QString RemoteLobbyPage::destination_inside(const QString& user_dir, const QString& relative) {
    const QString root = QFileInfo(user_dir).canonicalFilePath();
    if (root.isEmpty() || relative.isEmpty() || QDir::isAbsolutePath(relative)) return {};
    // The real path of the nearest part that exists, with the rest as given.
    QString probe = QDir::cleanPath(user_dir + QLatin1Char('/') + relative);
    QString rest;
    QFileInfo info(probe);
    while (!info.exists() && !info.isSymLink()) {
        rest = QLatin1Char('/') + info.fileName() + rest;
        probe = info.path();
        info = QFileInfo(probe);
    }
    const QString real = info.canonicalFilePath();
    if (real.isEmpty()) return {};
    const QString full = real + rest;
    return full.startsWith(root + QLatin1Char('/')) ? full : QString();
}

void RemoteLobbyPage::_queue_downloads(bool apply_after) {
    const int attempt = ++_attempt;
    Plan::Manifests m = Plan::read_manifests(apply_after ? _current_main : QVariantMap(),
                                             apply_after ? _current_modules : QVariantMap(), _current_users);
    const QString dir = user_dir();
    QStringList to_hash;
    for (int i = int(m.files.size()) - 1; i >= 0; --i) {
        const QString dest = destination_inside(dir, m.files[i].path);
        if (dest.isEmpty()) {
            m.warnings.append(QStringLiteral("%1: lies outside the user data folder").arg(m.files[i].path));
            m.files.removeAt(i);
            continue;
        }
        if (!m.files[i].always && QFileInfo(dest).isFile()) to_hash.append(dest);
    }
    for (const QString& w : std::as_const(m.warnings)) qWarning("Remote lobby: skipping manifest entry: %s", qUtf8Printable(w));
    _downloads->clear();
    _model.set_downloads_visible(false);
    _apply_after_downloads = apply_after;
    for (const char* sub : {"modules", "stats"}) {
        Main* main = main_of(this);
        if (main && main->Files) main->Files->make_directory(QLatin1String(sub));
        else QDir(dir).mkpath(QLatin1String(sub));
    }
    // Hashing a large pack takes seconds: the page keeps drawing meanwhile.
    FileHashJob::md5_files(this, to_hash, [this, attempt, m, apply_after](const QHash<QString, QString>& sums) {
        if (attempt == _attempt) _start_plan(m, sums, apply_after);
    });
}

void RemoteLobbyPage::_start_plan(const Plan::Manifests& manifests, const QHash<QString, QString>& sums, bool apply_after) {
    const QString dir = user_dir();
    Plan::Local local;
    for (const Plan::File& f : manifests.files) {
        const QString dest = destination_inside(dir, f.path);
        if (sums.contains(dest)) local.md5.insert(f.path, sums.value(dest));
    }
    local.module_folder = QDir(dir + QStringLiteral("/modules")).entryList(QDir::Files | QDir::Hidden);
    for (const QString& pack : tree()->resources()->mounted_packs()) {
        const QString rel = QDir(QFileInfo(dir).canonicalFilePath()).relativeFilePath(QFileInfo(pack).canonicalFilePath());
        if (!rel.startsWith(QLatin1String(".."))) local.mounted.insert(rel);
    }
    Plan::Plan plan = Plan::plan(manifests, local);
    if (!apply_after) {
        // A user-files refresh deletes stale collections only.
        plan.deletions.erase(std::remove_if(plan.deletions.begin(), plan.deletions.end(),
                                            [](const QString& p) { return !p.endsWith(QLatin1String(".json")); }),
                             plan.deletions.end());
        plan.deferred.clear();
    }
    for (const QString& rel : std::as_const(plan.deletions)) {
        const QString path = destination_inside(dir, rel);
        if (!path.isEmpty() && QFile::remove(path)) qInfo("Remote lobby: deleted %s", qUtf8Printable(rel));
    }
    for (const QString& rel : std::as_const(plan.deferred))
        qInfo("Remote lobby: %s is mounted; it is deleted at the next start", qUtf8Printable(rel));
    QSet<QString> owned;
    for (const Plan::File& f : manifests.files) owned.insert(f.path);
    _remove_orphan_parts(owned);
    if (apply_after) _current_plan = manifests;
    _replaced_packs.clear();
    const QString files_url = network() ? network()->get_files_url() : QString();
    for (const Plan::File& f : plan.downloads) {
        const QString dest = destination_inside(dir, f.path);
        if (f.pack && local.mounted.contains(f.path)) _replaced_packs.append(dest);
        _downloads->add(Plan::download_info(f, files_url, dest));
    }
    if (plan.downloads.isEmpty()) return _on_all_downloads_succeeded();
    _model.set_downloads_visible(true);
    _model.set_description(QString());
    _downloads->start();
}

void RemoteLobbyPage::_on_all_downloads_succeeded() {
    if (_apply_after_downloads) engine::detach(_apply_downloads());
    else _model.set_description(QLatin1String(RemoteLobbyModel::CONNECTED_TEXT));
}

engine::Task<> RemoteLobbyPage::_apply_downloads() {
    Network* n = network();
    Main* m = main_of(this);
    if (!n || !m) co_return;
    const QString dir = user_dir();
    QVariantMap main_version = _current_main;
    main_version.insert(QStringLiteral("file"), dir + QLatin1Char('/') + QLatin1String(Plan::MAIN_PACK_FILE));
    n->store_remote_manifest(main_version, _current_modules);
    Resources* res = tree()->resources();
    // A replaced pack's old copy gives way to the new file; an unchanged one stays mounted as it is.
    for (const QString& p : std::as_const(_replaced_packs)) res->unmount(p);
    QVariantList packs;
    for (const QString& rel : Plan::mount_order(_current_plan)) {
        const QString path = destination_inside(dir, rel);
        if (!path.isEmpty() && QFileInfo(path).isFile() && !res->is_mounted(path)) packs.append(path);
    }
    n->take_remote_files(_current_modules, _current_users);
    n->load_resource_packs(packs);
    co_await m->reload_globals_keep_network();
    _manifest_applied = true;
    if (!_connect_after_apply) co_return _model.set_description(QLatin1String(RemoteLobbyModel::CONNECTED_TEXT));
    _connect_after_apply = false;
    // Gone before the connection's outcome, so a failure shows a fresh lobby.
    queue_free();
    n->connect_to_server(_pending_address, _pending_server_port);
}

void RemoteLobbyPage::_on_remote_disconnected() {
    ++_attempt;
    if (_manifest_reply) _manifest_reply->abort();
    _downloads->clear();
    _model.disconnected();
    _manifest_applied = false;
    _connect_after_apply = false;
}
