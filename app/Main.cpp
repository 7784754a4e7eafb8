/*
 * Takes the root node from startup through page changes to restart. Entering the tree registers it
 * as the owner of the services; _ready() then makes either the remote's network service and lobby,
 * or the full set of services and the splash, whose end leads to the first page. change_scene() is
 * a coroutine that swaps pages behind a cover. While it is suspended another change may begin, so
 * the two coordinate through the change serial, the pending-page fields and the count of input
 * holds.
 */
#include "app/Main.h"
#include "app/InputHold.h"
#include "app/ScenePaths.h"
#include "app/globals/Account.h"
#include "app/globals/Alerts.h"
#include "app/ui/pages/AccountPage.h"
#include "app/globals/Calibration.h"
#include "app/globals/Constants.h"
#include "app/globals/Database.h"
#include "app/globals/Files.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "app/globals/Helpers.h"
#include "app/globals/Modules.h"
#include "app/globals/Network.h"
#include "app/globals/Settings.h"
#include "app/globals/Shooters.h"
#include "app/players/QtVideoSource.h"
#include "app/statistics/StatsRecords.h"
#include "app/ui/components/Alert.h"
#include "engine/SceneTree.h"
#include "engine/Tween.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MultiplayerSpawner.h"
#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QQuickWindow>

Main::Main(QQuickItem* parent) : Node(parent) {
    // Only the simulator sends a remote to its lobby; a remote's own way there
    // (a lost connection, Home without one) calls the handler directly.
    using R = PeerRole;
    peer_table({
        {"_rpc_go_to_remote_lobby", R::Simulator, true},
        {"_rpc_clear_alert", R::AnyPeer, true},
    });
}

Main::~Main() {
    // The hold item belongs to the window's content item, not to this node, so it is deleted by
    // hand. If the window has already destroyed it, the guarded pointer is null and the delete
    // does nothing.
    delete _input_hold.data();
    // Unregisters only while this node is still the registered owner, so a late destruction cannot
    // wipe the registration of a newer Main.
    if (Globals* g = globals_of(this); g && g->services_owner() == this) g->register_services(nullptr, nullptr);
}

static ::Main* main_in(const Globals* g) { return g ? qobject_cast<::Main*>(g->services_owner()) : nullptr; }
::Main* main_of(const SceneTree* tree) { return main_in(globals_of(tree)); }
::Main* main_of(const QQuickItem* item) { return main_in(globals_of(item)); }

MultiplayerSpawner* Main::page_spawner() const { return get<MultiplayerSpawner>(QStringLiteral("MultiplayerSpawner")); }
QQuickItem* Main::alert_list() const { return get_node_or_null(QStringLiteral("AlertList")); }
QQuickItem* Main::fade_rect() const { return get_node_or_null(QStringLiteral("FadeLayer/FadeRect")); }

double Main::scene_change_time() const {
    // Constants is null on a remote until its services are loaded, yet its lobby may already be
    // changing pages.
    return Constants ? Constants->SCENE_CHANGE_TIME : DEFAULT_SCENE_CHANGE_TIME;
}

void Main::_enter_tree() {
    Globals* g = globals_of(this);
    g->register_services(this, this);
    // The unique connections here keep a second entry into the tree from making a handler run
    // twice per signal.
    connect(g->alerts(), &Alerts::alert_requested, this, &Main::show_alert, Qt::UniqueConnection);
    const QDir data(tree()->user_data_dir());
    for (const char* sub : {"modules", "stats", "shader_cache"}) data.mkpath(QLatin1String(sub));
    connect(this, &Node::child_entered_tree, this, &Main::_on_child_entered, Qt::UniqueConnection);
    connect(tree(), &SceneTree::input_event, this, &Main::_on_input, Qt::UniqueConnection);
    connect(multiplayer(), &MultiplayerAPI::connected_to_server, this, &Main::_on_connected_to_server, Qt::UniqueConnection);
}

void Main::_ready() {
    const bool remote = globals_of(this)->is_remote();
    if (tree()->window()) {
        // What the first scene of a match needs, made ready off its frame.
        for (const char* p : {ScenePaths::VIDEO_PLAYER, ScenePaths::PHOTO_PLAYER, ScenePaths::POLYGON_OVERLAY, ScenePaths::HIT_MARK, ScenePaths::MISS_MARK})
            tree()->compile(QLatin1String(p));
        QtVideoSource::warm_up();
    }
    if (remote) {
        // A remote starts with the network service alone; reload_globals_keep_network() makes the
        // others later.
        if (auto* n = qobject_cast<::Network*>(tree()->instantiate(QStringLiteral("app/globals/Network")))) {
            Network = n;
            add_child(n);
            _connect_network();
        }
    } else {
        open_globals();
        _setup_spawner();
        // Has to be set before the first page change, because _spawn_spawnable_scene() returns
        // null until then.
        services_ready = true;
        seed_random();
        // Parsed on a worker now, so the statistics page's first opening finds the months read.
        if (Files) StatsRecords::read_later(Files);
    }
    if (QQuickItem* al = alert_list()) move_child(al, -1);
    if (remote) {
        QQuickItem* lobby = tree()->instantiate(QLatin1String(REMOTE_LOBBY_SCENE_PATH));
        if (lobby) {
            add_child(lobby);
            _current_scene = lobby;
        }
        return;
    }
    if (Files) Files->read_auth_user();
    QQuickItem* splash = tree()->instantiate(QStringLiteral("app/ui/pages/Splash"));
    if (!splash) {
        // No splash page in this build: go on as if it had completed.
        tree()->call_deferred(this, [this] { _on_splash_completed(); });
        return;
    }
    add_child(splash);
    // These names are matched at run time, so _on_splash_completed must stay a declared slot, and
    // a misspelt name shows up as a warning when the program runs, not as a build error.
    connect(splash, SIGNAL(splash_completed()), this, SLOT(_on_splash_completed()));
    qInfo("Splash scene launched");
}

void Main::seed_random() {
    // Folds a 64-bit seed into 32 bits so that both halves count: 0x0000000100000005 gives 5 ^ 1 =
    // 4, while a seed that fits in 32 bits is used unchanged.
    if (Constants) tree()->rng().seed(quint32(quint64(Constants->SEED)) ^ quint32(quint64(Constants->SEED) >> 32));
}

void Main::_on_child_entered(QQuickItem* child) {
    QQuickItem* al = alert_list();
    // Each new direct child would otherwise lie above the alerts, so the list goes back to the
    // end. The list's own entry is skipped.
    if (al && child != al && child->parentItem() == this) move_child(al, -1);
}

template <typename T>
static void make_service(Main* main, const char* path, QPointer<T>& member) {
    QQuickItem* item = main->tree()->instantiate(QLatin1String(path));
    if (!item) return;   // not part of this build
    auto* node = qobject_cast<T*>(item);
    // An item of another type is discarded and the member keeps its former value.
    if (!node) {
        delete item;
        return;
    }
    // Filled before add_child(), so code that runs as the node enters the tree can already find
    // the service through its member.
    member = node;
    main->add_child(node);
}

void Main::open_globals(bool include_network, bool include_runtime) {
    // Each service is in the tree before the next one is made, so a later one can look up an
    // earlier one while it starts, but not the other way round. Keep this order when adding a
    // service.
    make_service(this, "app/globals/Constants", Constants);
    make_service(this, "app/globals/Helpers", Helpers);
    if (include_network) {
        make_service(this, "app/globals/Network", Network);
        _connect_network();
    }
    make_service(this, "app/globals/Account", Account);
    make_service(this, "app/globals/Database", Database);
    make_service(this, "app/globals/Files", Files);
    make_service(this, "app/globals/Settings", Settings);
    make_service(this, "app/globals/Flags", Flags);
    if (include_runtime) {
        make_service(this, "app/globals/Modules", Modules);
        make_service(this, "app/globals/Shooters", Shooters);
        make_service(this, "app/globals/Calibration", Calibration);
    }
}

void Main::_setup_spawner() {
    MultiplayerSpawner* sp = page_spawner();
    if (!sp) return;
    // A spawner that is already set up is left alone, which lets a service reload call this again.
    if (sp->spawn_function && !sp->spawn_path.isEmpty()) return;
    sp->spawn_function = [this](const QVariant& data) { return _spawn_scene_from_path(data.toString()); };
    // Spawned pages become children of this node, and change_scene() searches there for the
    // authority's copy.
    if (sp->spawn_path.isEmpty()) sp->spawn_path = get_path();
}

QQuickItem* Main::_spawn_spawnable_scene(const QString& path) {
    if (path.isEmpty() || !services_ready) return nullptr;
    MultiplayerSpawner* sp = page_spawner();
    if (!sp) return nullptr;
    auto* mp = multiplayer();
    // A connected client does not spawn pages itself. change_scene() takes this null, together
    // with the client state, as its cue to wait for the authority's copy.
    if (mp->has_multiplayer_peer() && !mp->is_server()) return nullptr;
    return sp->spawn(path);
}

QQuickItem* Main::_spawn_scene_from_path(const QString& scene_path) {
    if (scene_path.isEmpty() || !tree()->can_instantiate(scene_path)) return nullptr;
    return tree()->instantiate(scene_path);
}

QString Main::get_current_scene_path() const {
    auto* n = qobject_cast<Node*>(_current_scene.data());
    return n ? n->scene_file_path() : QString();
}

void Main::set_cover_alpha(double a) {
    QQuickItem* r = fade_rect();
    if (!r) return;
    QColor c = r->property("color").value<QColor>();
    c.setAlphaF(float(a));
    r->setProperty("color", c);
}

engine::Task<> Main::fade_cover(double to_alpha) {
    QQuickItem* r = fade_rect();
    // Without a cover item the fade ends at once and the page change goes on with no delay.
    if (!r) co_return;
    QColor target = r->property("color").value<QColor>();
    target.setAlphaF(float(to_alpha));
    Tween* tw = tree()->create_tween(this);
    tw->tween_property(r, "color", target, scene_change_time());
    co_await wait_for(tw, &Tween::finished);
}

static bool is_live_page(QQuickItem* item, const QString& path) {
    auto* n = qobject_cast<Node*>(item);
    // An old page with the same path may still be waiting for deletion and must not be taken for
    // the new copy.
    return n && !n->is_queued_for_deletion() && n->scene_file_path() == path;
}

void Main::hold_input(bool on) {
    const bool was = input_held();
    // Holds are counted because page changes can overlap. Two of them take the count 0, 1, 2, 1,
    // 0: taps are blocked at the first step and let through at the last. The floor of zero keeps a
    // surplus release from cancelling a later hold.
    _input_holds = qMax(0, _input_holds + (on ? 1 : -1));
    if (was == input_held()) return;
    QQuickWindow* w = tree()->window();
    // Without a window no item is made, but the count and the signal still work.
    if (w && !_input_hold) _input_hold = new InputHold(w->contentItem());
    if (_input_hold) _input_hold->setVisible(input_held());
    emit input_held_changed();
}

engine::Task<> Main::lift_cover() {
    co_await fade_cover(0.0);
    hold_input(false);
}

engine::Task<> Main::change_scene(QString new_scene, bool tween) {
    // A page this build cannot make (a module's own page, or a peer naming
    // one) would leave an empty display: the current page stays.
    if (!tree()->can_instantiate(new_scene)) {
        qWarning("change_scene: there is no page %s; staying on the current page", qUtf8Printable(new_scene));
        show_alert(QLatin1String(PAGE_MISSING_TEXT));
        co_return;
    }
    // Taken after the check above, so a request for a page that cannot be made does not supersede
    // a change that is still waiting.
    const int serial = ++_scene_change_serial;
    // Made while the cover fades in (or while a remote waits for the
    // authority's copy), a slice a frame, so the frame that swaps the pages
    // only takes it.
    MultiplayerAPI* mp = multiplayer();
    const bool waits = mp->has_multiplayer_peer() && !mp->is_server();
    // Nothing is prepared when the current page would be reused, that is, for the same path with
    // no peer set.
    if ((tween || waits) && (get_current_scene_path() != new_scene || mp->has_multiplayer_peer())) tree()->prepare(new_scene);
    // Taps while the cover is up would land on the page that is going or on
    // the one being made.
    if (tween) {
        hold_input(true);
        co_await fade_cover(1.0);
    }
    // Read again here, since the connection may have come or gone while the cover faded in. The
    // same holds for the current page below.
    const bool peer_set = mp->has_multiplayer_peer();
    auto* current = qobject_cast<Node*>(_current_scene.data());
    // The page is kept only when no peer is set. In a session the same path gets a new node, which
    // the authority spawns and a remote waits for.
    const bool reuse = _current_scene && get_current_scene_path() == new_scene && !peer_set && !(current && current->is_queued_for_deletion());
    if (_current_scene && !reuse) {
        // Out of the tree at once, so the new page takes the same name.
        if (auto* n = qobject_cast<Node*>(_current_scene.data())) {
            remove_child(n);
            n->queue_free();
        } else {
            _current_scene->deleteLater();
        }
        // Cleared before the wait below, so a change that begins in that frame does not act on a
        // page already removed.
        _current_scene = nullptr;
        // The old page goes at the end of this frame and the new one starts
        // in the next, so no frame pays for both.
        if (tween) co_await next_frame();
    }
    if (reuse) {
        // Hidden and shown again at once: the same node, with its state.
        _current_scene->setVisible(false);
        _current_scene->setVisible(true);
    } else {
        QQuickItem* page = _spawn_spawnable_scene(new_scene);
        // A null page has two meanings: a connected client has to wait for the authority, while
        // anyone else makes the page directly further down.
        if (!page && peer_set && !mp->is_server()) {
            // A connected remote waits for the authority's copy.
            _pending_scene_path = new_scene;
            _pending_scene_tween = tween;
            const qint64 start = tree()->ticks_msec();
            QQuickItem* found = nullptr;
            // A newer change that began meanwhile (the authority moved on)
            // waits for its own page and owns the wait state.
            auto superseded = [this, serial] { return serial != _scene_change_serial; };
            while (!found && !superseded()) {
                co_await next_frame();
                for (QQuickItem* c : childItems())
                    if (is_live_page(c, new_scene)) {
                        found = c;
                        break;
                    }
                // Checked after the search, so a page that turns up in the last frame still
                // counts. On a timeout the change ends with no current page, the cover is lifted
                // and scene_changed is still emitted.
                if (tree()->ticks_msec() - start > REMOTE_PAGE_WAIT_MSEC) break;
            }
            if (found) {
                auto* n = qobject_cast<Node*>(found);
                // The copy can be among the children before its _ready() has run; listeners to
                // scene_changed should meet a finished page.
                if (!n->is_node_ready()) co_await wait_for(n, &Node::ready);
            }
            // Asked again because the wait for readiness may have let a newer change in.
            if (superseded()) {
                // The older change gives back its own hold and leaves the pending fields to the
                // newer one. Because holds are counted, taps stay blocked while the newer change
                // has a hold too.
                if (tween) engine::detach(lift_cover());
                co_return;
            }
            if (found) {
                _current_scene = found;
                if (new_scene == QLatin1String(HOME_SCENE_PATH)) {
                    Home = found;
                    co_await wait_seconds(0.15);
                }
            }
            // Detached, so scene_changed goes out without waiting for the fade. On the ordinary
            // path below, the signal follows the lifted cover.
            if (_pending_scene_tween) engine::detach(lift_cover());
            _pending_scene_path.clear();
            _pending_scene_tween = false;
            emit scene_changed();
            co_return;
        }
        // Also reached when services are not ready, as on an unconnected remote going to its
        // lobby; the page is then made here without the spawner.
        if (!page) {
            page = tree()->instantiate(new_scene);
            if (page) add_child(page);
        }
        _current_scene = page;
        if (page && new_scene == QLatin1String(HOME_SCENE_PATH)) Home = page;
    }
    if (tween) co_await lift_cover();
    emit scene_changed();
}

// settle_forms marks its forms anew; a change running on one of them then
// stops at its next step.
static constexpr const char* FORM_SETTLED = "_form_settled";

engine::Task<> Main::change_form(QQuickItem* oldForm, QQuickItem* newForm, bool tween) {
    // Either form may be destroyed during a wait, so both are held in guarded pointers and tested
    // again after each one.
    QPointer<QQuickItem> o(oldForm), nf(newForm);
    const QVariant o_mark = o ? o->property(FORM_SETTLED) : QVariant();
    const QVariant nf_mark = nf ? nf->property(FORM_SETTLED) : QVariant();
    // Compares the marks with those read at the start. If settle_forms() writes a new serial on
    // either form during a wait, the values differ and this change must not touch visibility any
    // more.
    auto settled = [&] { return (o && o->property(FORM_SETTLED) != o_mark) || (nf && nf->property(FORM_SETTLED) != nf_mark); };
    const double t = scene_change_time();
    if (tween) {
        co_await fade_cover(1.0);
        if (settled()) co_return;
        if (o) o->setVisible(false);
        if (nf) nf->setVisible(true);
        co_await fade_cover(0.0);
        co_return;
    }
    if (o) {
        Tween* tw = tree()->create_tween(o);
        tw->tween_property(o, "opacity", 0.0, t);
        // Waits on the clock, not on the tween, so the coroutine resumes even when settle_forms()
        // has killed the tween, and can then see the new mark.
        co_await wait_seconds(t);
        if (settled()) co_return;
        if (o) o->setVisible(false);
    }
    if (nf) {
        // Made transparent before it is shown, so it does not flash at full opacity ahead of the
        // fade.
        nf->setOpacity(0.0);
        nf->setVisible(true);
        Tween* tw = tree()->create_tween(nf);
        tw->tween_property(nf, "opacity", 1.0, t);
        co_await wait_seconds(t);
    }
}

void Main::settle_forms(const QList<QQuickItem*>& forms, const QQuickItem* shown) {
    // A new number for each call, so a form settled twice in a row still carries a different mark
    // the second time.
    const int serial = ++_form_settle_serial;
    for (QQuickItem* f : forms) {
        if (!f) continue;
        f->setProperty(FORM_SETTLED, serial);
        // Ends only tweens that are direct children of the form; animations of controls deeper
        // inside run on.
        for (Tween* tw : f->findChildren<Tween*>(Qt::FindDirectChildrenOnly)) tw->kill();
        f->setVisible(f == shown);
        // Hidden forms are reset too, so one caught halfway through a fade is opaque when it is
        // next shown.
        f->setOpacity(1.0);
    }
}

void Main::show_alert(const QString& message) {
    QQuickItem* al = alert_list();
    if (!al) return;
    QQuickItem* item = tree()->instantiate(QLatin1String(ScenePaths::ALERT));
    auto* line = qobject_cast<Alert*>(item);
    // When no alert line can be made, the message goes to the log so that it is not lost.
    if (!line) {
        delete item;
        qWarning().noquote() << "Alert:" << message;
        return;
    }
    line->set_alert_text(message);
    // Runs before the new line is added, so it deals with the older ones alone.
    Alert::make_room(al);
    tree_add_child(al, line);
    move_item_child(al, line, 0);
}

void Main::clear_alert(const QString& message) { rpc(QStringLiteral("_rpc_clear_alert"), {message}); }

void Main::_rpc_clear_alert(const QString& message) {
    QQuickItem* al = alert_list();
    if (!al) return;
    // Every line with this text goes, not just the newest.
    for (QQuickItem* item : al->childItems())
        if (auto* line = qobject_cast<Alert*>(item); line && line->alert_text() == message) line->queue_free();
}

void Main::_free_services(bool keep_network) {
    // Out of the tree at once, so the new services take the same names.
    auto drop = [this](auto& member) {
        if (member) {
            remove_child(member);
            member->queue_free();
        }
        // Nulled at once although the node lives until its queued deletion, so no code reaches a
        // service that is on its way out.
        member = nullptr;
    };
    drop(Constants);
    drop(Helpers);
    drop(Account);
    drop(Database);
    drop(Files);
    drop(Settings);
    drop(Flags);
    drop(Modules);
    drop(Shooters);
    drop(Calibration);
    if (!keep_network) drop(Network);
}

engine::Task<> Main::reload_globals_keep_network() {
    _free_services(true);
    // Lets the queued deletions run before new services are made. Until open_globals() runs the
    // service members are null, apart from Network, so other code has to test them.
    co_await next_frame();
    open_globals(false, true);
    _setup_spawner();
    services_ready = true;
    if (globals_of(this)->is_remote()) {
        // Together with _on_connected_to_server() this covers both orders: a remote already
        // connected reports to peer 1, the server, right here, and one that connects later reports
        // then because the flag is set.
        _remote_packs_loaded = true;
        MultiplayerAPI* mp = multiplayer();
        if (mp->has_multiplayer_peer() && !mp->is_server() && Network) Network->rpc_id(1, QStringLiteral("remote_packs_loaded"));
    }
    seed_random();
}

void Main::_on_connected_to_server() {
    if (_remote_packs_loaded && Network) Network->rpc_id(1, QStringLiteral("remote_packs_loaded"));
}

void Main::_on_splash_completed() {
    qInfo("Splash completed, continuing with Main scene");
    // A build without the account page goes straight to the page that would follow it.
    if (tree()->can_instantiate(QStringLiteral("app/ui/pages/Account"))) {
        engine::detach(change_scene(QStringLiteral("app/ui/pages/Account"), false));
        return;
    }
    _go_on_from_account();
}

void Main::_go_on_from_account() {
    engine::detach(change_scene(QLatin1String(AccountPage::next_page(Calibration.data())), false));
}

// A lobby that has freed itself after connecting no longer counts as shown.
bool Main::_lobby_is_current() const {
    auto* n = qobject_cast<Node*>(_current_scene.data());
    return n && !n->is_queued_for_deletion() && n->scene_file_path() == QLatin1String(REMOTE_LOBBY_SCENE_PATH);
}

void Main::_connect_network() {
    if (!Network) return;
    connect(Network, &::Network::remote_disconnected, this, &Main::_on_remote_disconnected, Qt::UniqueConnection);
    connect(Network, &::Network::lobby_needed, this, &Main::_on_lobby_needed, Qt::UniqueConnection);
    connect(Network, &::Network::server_port_moved, this, &Main::_send_remotes_to_lobby, Qt::UniqueConnection);
}

void Main::_on_lobby_needed() { _rpc_go_to_remote_lobby(); }

void Main::_send_remotes_to_lobby(int server_port, int http_port) {
    for (int peer : multiplayer()->get_peers()) rpc_id(peer, QStringLiteral("_rpc_go_to_remote_lobby"), {server_port, http_port});
}

void Main::_on_remote_disconnected() {
    // The simulator has no lobby to go to, and a remote already showing its lobby would only
    // rebuild it.
    if (globals_of(this)->is_main() || _lobby_is_current()) return;
    // Dropped before the page change: with a client peer still set, change_scene() would wait for
    // the authority to send the lobby instead of making it here.
    multiplayer()->set_multiplayer_peer(nullptr);
    engine::detach(change_scene(QLatin1String(REMOTE_LOBBY_SCENE_PATH), false));
}

void Main::_rpc_go_to_remote_lobby(int server_port, int http_port) {
    if (globals_of(this)->is_main() || _lobby_is_current()) return;
    if (Network) {
        QVariantMap s;
        // Zero, the default, means the port is unchanged, and values outside 1 to 65535 are
        // ignored. With (8000, 0) only serverPort is applied. This happens before the lobby is
        // made, so the new ports are in place when it starts.
        if (server_port > 0 && server_port <= 65535) s.insert(QStringLiteral("serverPort"), server_port);
        if (http_port > 0 && http_port <= 65535) s.insert(QStringLiteral("httpPort"), http_port);
        if (!s.isEmpty()) Network->apply_settings(s);
    }
    multiplayer()->set_multiplayer_peer(nullptr);
    engine::detach(change_scene(QLatin1String(REMOTE_LOBBY_SCENE_PATH), false));
}

void Main::_on_input(const InputEvent& ev) {
    if (ev.is_action("toggle_fullscreen")) {
        if (QQuickWindow* w = tree()->window())
            w->setVisibility(w->visibility() == QWindow::FullScreen ? QWindow::Windowed : QWindow::FullScreen);
        return;
    }
    // Auto-repeat is left out, so holding the key down reloads once.
    if (globals_of(this)->is_remote() && ev.type == InputEvent::Key && ev.pressed && !ev.echo && ev.key == Qt::Key_F3)
        _reload_root_scene();
}

void Main::_reload_root_scene() {
    SceneTree* t = tree();
    Node* root = t->root();
    QPointer<Main> old(this);
    multiplayer()->set_multiplayer_peer(nullptr);
    // Swapped at the end of the frame, outside this node's own handlers.
    t->call_deferred(root, [t, root, old] {
        // The old node is deleted outright before the new one is made, so its destructor
        // unregisters the services before the new Main registers its own. The pointer is guarded
        // because the node may be gone by the end of the frame.
        if (old) {
            root->remove_child(old);
            delete old.data();
        }
        if (QQuickItem* fresh = t->instantiate(QStringLiteral("Main"))) root->add_child(fresh);
    });
}

void Main::_restart_exe() {
    Globals* g = globals_of(this);
    const AppOptions& o = g->options();
    // A restart function in the options replaces everything below, including the release of the
    // lock and the quit.
    if (o.restart) {
        o.restart();
        return;
    }
    const QString program = o.executable.isEmpty() ? QCoreApplication::applicationFilePath() : o.executable;
    // The new process must not find the lock still held by this one.
    const bool held = g->holds_instance_lock();
    g->release_instance_lock();
    // The first argument is the program name and is dropped: {"app", "--x"} passes on {"--x"}. An
    // empty list stays empty.
    if (!QProcess::startDetached(program, o.arguments.mid(1))) {
        qWarning().noquote() << QStringLiteral("[Main] Restart: could not start %1").arg(program);
        // Taken back only if it was held before, so a failed restart does not claim a lock this
        // process did not have.
        if (held) g->acquire_instance_lock();
        show_alert(QLatin1String(RESTART_FAILED_TEXT));
        return;
    }
    QCoreApplication::quit();
}
