/*
 * Routes remote calls and replication between the scene tree and a network peer. rpc() decides
 * whether a call runs here, is sent, or both; incoming frames reach dispatch, which passes them to
 * on_rpc or on_replication. Peer 1 is the authority, and without a peer this object acts as it.
 * The server checks a client's call against its own tree before relaying or running it, while a
 * client takes calls from the server under the caller's id named in the frame. Each finished frame
 * of the scene triggers replicate, which only does work on a server with peers.
 */
#include "engine/multiplayer/MultiplayerAPI.h"
#include "engine/multiplayer/MethodCall.h"
#include "engine/multiplayer/MultiplayerPeer.h"
#include "engine/multiplayer/MultiplayerSpawner.h"
#include "engine/multiplayer/MultiplayerSynchronizer.h"
#include "engine/multiplayer/RefusalLog.h"
#include "engine/SceneTree.h"

MultiplayerAPI::MultiplayerAPI(SceneTree* tree) : QObject(nullptr), _tree(tree) {
    if (_tree) connect(_tree, &SceneTree::frame_finished, this, &MultiplayerAPI::replicate);
}

// The peer is owned here: it is deleted with this object, or later by set_multiplayer_peer when
// replaced.
MultiplayerAPI::~MultiplayerAPI() { delete _peer; }

static void for_each_spawner(SceneTree* tree, const std::function<void(MultiplayerSpawner*)>& fn) {
    if (!tree) return;
    // Spawners are visited in the order of for_each_node, on which the replay to a new peer
    // relies.
    for_each_node(tree->root(), [&](Node* n) {
        if (auto* s = qobject_cast<MultiplayerSpawner*>(n)) fn(s);
    });
}

void MultiplayerAPI::set_multiplayer_peer(MultiplayerPeer* peer) {
    // Without this, setting the same peer again would close and delete the one being kept.
    if (_peer == peer) return;
    if (_peer) {
        // The old peer may be the one whose notice is being handled: it goes
        // quietly now and is deleted once that handling has returned.
        _peer->disconnect(this);
        const bool left_server = !_peer->is_server();
        _peer->close();
        _peer->deleteLater();
        // A client that leaves by itself hears no disconnection: what the
        // authority spawned here goes now, as when the link is lost, or a
        // later link's spawns of the same names would be refused.
        if (left_server) for_each_spawner(_tree, [](MultiplayerSpawner* s) { s->_free_remote_copies(); });
    }
    _peer = peer;
    // A null peer means offline play: the id is 1, is_server() is true and calls run locally.
    if (!_peer) return;
    connect(_peer, &MultiplayerPeer::peer_connected, this, &MultiplayerAPI::on_peer_connected);
    connect(_peer, &MultiplayerPeer::peer_disconnected, this, &MultiplayerAPI::on_peer_disconnected);
    connect(_peer, &MultiplayerPeer::connection_succeeded, this, &MultiplayerAPI::on_connection_succeeded);
    connect(_peer, &MultiplayerPeer::connection_failed, this, &MultiplayerAPI::connection_failed);
    connect(_peer, &MultiplayerPeer::message_received, this, &MultiplayerAPI::dispatch);
}

int MultiplayerAPI::get_unique_id() const { return _peer ? _peer->unique_id() : 1; }
bool MultiplayerAPI::is_server() const { return !_peer || _peer->is_server(); }
QList<int> MultiplayerAPI::get_peers() const { return _peer ? _peer->peers() : QList<int>{}; }

// ---- RPCs ----

void MultiplayerAPI::rpc(Node* node, const QString& method, const QVariantList& args, int target) {
    if (!node) return;
    const RpcConfig* cfg = node->get_rpc_config(method);
    if (!cfg) {
        qWarning().noquote() << "RPC not configured:" << method << "on" << node->get_path();
        return;
    }
    // A peer table's roles hold for this peer's own calls too: a remote's
    // simulator-only call goes nowhere, a request to the simulator goes there alone.
    if (cfg->checked_locally && cfg->mode == RpcMode::Authority && !is_server()) {
        qWarning().noquote() << QStringLiteral("RPC %1 not sent: only the authority calls it").arg(method);
        return;
    }
    // Overrides whatever target the caller gave.
    if (cfg->to_authority) target = 1;
    const int self = get_unique_id();
    // Target 0 means everyone. On the server (id 1) a call to 0 is sent, and also runs here if
    // call_local is set; a call to 1 only runs here. On client 5 a call to 1 is only sent. Offline
    // it runs here whatever the target.
    const bool run_here = !_peer || target == self || (target == 0 && cfg->call_local);
    const bool send = _peer && target != self;
    if (send) {
        const QString path = node->get_path();
        if (path.isEmpty()) {
            qWarning().noquote() << "RPC" << method << "not sent: the node is not in the tree";
        } else if (target != 0 && is_server() && !_peer->peers().contains(target)) {
            // Only the server checks this before sending; for a client's call the server does so
            // in on_rpc.
            qWarning().noquote() << QStringLiteral("RPC %1 not sent: peer %2 is not connected").arg(method).arg(target);
        } else {
            send_message(target, WireMessage::rpc(self, target, path, method, args), cfg->reliable);
        }
    }
    if (!run_here) return;
    MethodCall call;
    QString why;
    // A local call passes the same argument checks as a remote one, so a mismatch shows up without
    // a network.
    if (!prepare_call(node, *cfg, method, args, call, &why)) {
        qWarning().noquote() << QStringLiteral("RPC %1 dropped: %2").arg(method, why);
        return;
    }
    // Sender 0 marks a call made here, as peer ids start at 1.
    invoke(call, 0);
}

// The handler a call runs: the node's method, or its peer table's command.
bool MultiplayerAPI::prepare_call(Node* node, const RpcConfig& cfg, const QString& method, const QVariantList& args, MethodCall& call, QString* why) {
    // With no command configured, the RPC's name is the node's own method; otherwise the command
    // runs on the configured target object.
    if (cfg.command.isEmpty()) return call.prepare(node, method, args, why);
    if (!cfg.target) {
        *why = QStringLiteral("%1 has no model to run it").arg(method);
        return false;
    }
    return call.prepare(cfg.target, QString::fromLatin1(cfg.command), args, why);
}

// Checks a call from the network: where it goes, that the method is an RPC
// the sender may call here, and its arguments.
const RpcConfig* MultiplayerAPI::prepare(int sender, const QString& path, const QString& method, const QVariantList& args, MethodCall& call) {
    QString why;
    // The checks run in order and the first to fail sets the reason: the node exists, the method
    // is an RPC, the sender may call it, it may run here, the arguments fit. Success returns
    // before the log line.
    Node* node = resolve_wire_path(path, &why);
    const RpcConfig* cfg = node ? node->get_rpc_config(method) : nullptr;
    if (node && !cfg) why = QStringLiteral("%1 is not an RPC of %2").arg(method, path);
    else if (cfg && cfg->mode == RpcMode::Authority && sender != 1) why = QStringLiteral("%1 may only be called by the authority").arg(method);
    else if (cfg && cfg->to_authority && !is_server()) why = QStringLiteral("%1 runs on the authority alone").arg(method);
    else if (cfg && prepare_call(node, *cfg, method, args, call, &why)) return cfg;
    RefusalLog::warn(QStringLiteral("RPC from peer %1 dropped: %2").arg(sender).arg(why));
    return nullptr;
}

bool MultiplayerAPI::invoke(const MethodCall& call, int sender) {
    // Handlers can make local calls that come back through here, so the previous sender is put
    // back: a handler for peer 3 that triggers a local call sees 3 again afterwards.
    const int prev = _sender;
    _sender = sender;
    const bool ok = call.invoke();
    _sender = prev;
    return ok;
}

bool MultiplayerAPI::deliver_rpc(int sender, const QString& path, const QString& method, const QVariantList& args) {
    MethodCall call;
    return prepare(sender, path, method, args, call) && invoke(call, sender);
}

void MultiplayerAPI::on_rpc(int from, const WireMessage& m) {
    if (!is_server()) {
        // Everything reaches a client through the server, which names the caller.
        if (m.peer < 1) {
            RefusalLog::warn(QStringLiteral("RPC from peer 1 dropped: no sender"));
            return;
        }
        // The caller is m.peer, not from, since a relayed call arrives from the server whoever
        // made it.
        deliver_rpc(m.peer, m.path, m.name, m.args);
        return;
    }
    int target = m.target;
    // A call addressed back to its own caller is refused, as is one to a peer that isn't
    // connected. Targets 0 (everyone) and 1 (this server) need no lookup.
    if (target == from || (target > 1 && !_peer->peers().contains(target))) {
        RefusalLog::warn(QStringLiteral("RPC from peer %1 dropped: no peer %2 to relay to").arg(from).arg(target));
        return;
    }
    MethodCall call;
    // Runs even when the call is meant for another peer, so a call the server itself would refuse
    // isn't relayed.
    const RpcConfig* cfg = prepare(from, m.path, m.name, m.args, call);
    if (!cfg) return;
    if (cfg->to_authority) target = 1;   // a request to the simulator is never relayed
    if (target != 1) {
        WireMessage relayed = m;
        // The id of the link replaces whatever caller the frame claimed.
        relayed.peer = from;
        // From peer 3, a call to 0 is sent on with target -3 and then also runs here; a call to 5
        // goes to peer 5 and doesn't run here.
        send_message(target == 0 ? -from : target, relayed, cfg->reliable);
    }
    if (target <= 1) invoke(call, from);
}

// ---- Replication ----

bool MultiplayerAPI::send_message(int target, const WireMessage& message, bool reliable) {
    if (!_peer) return false;
    const QByteArray frame = message.encode();
    // An empty frame is how encode reports a failure; nothing is sent then.
    if (frame.isEmpty()) {
        qWarning().noquote() << "Not sent to peers: a value has no wire form in" << message.path << message.name;
        return false;
    }
    _peer->send_frame(target, frame, reliable);
    // True means the frame was handed to the peer, not that it arrived.
    return true;
}

void MultiplayerAPI::_register_synchronizer(MultiplayerSynchronizer* sync, bool on) {
    // Removing first keeps a synchronizer from being listed twice. The second removal drops
    // entries whose object has died.
    _synchronizers.removeAll(QPointer<MultiplayerSynchronizer>(sync));
    _synchronizers.removeAll(QPointer<MultiplayerSynchronizer>());
    if (on) _synchronizers.append(sync);
}

bool MultiplayerAPI::is_plain_name(const QString& name) {
    // A name from the network must denote a direct child, so "a/b" and ".." are refused.
    return !name.isEmpty() && !name.contains(QLatin1Char('/')) && name != QLatin1String(".") && name != QLatin1String("..");
}

Node* MultiplayerAPI::resolve_wire_path(const QString& path, QString* why) const {
    auto fail = [&](const QString& reason) -> Node* { if (why) *why = reason; return nullptr; };
    if (!_tree) return fail(QStringLiteral("no tree"));
    if (!path.startsWith(QLatin1Char('/'))) return fail(QStringLiteral("path %1 is not absolute").arg(path));
    const auto parts = QStringView(path).mid(1).tokenize(u'/');
    // Every part is checked before the walk starts. "/Main/Player" gives Main and Player;
    // "/Main//Player" has an empty part and is refused.
    for (const QStringView p : parts)
        if (p.isEmpty() || p == u"." || p == u"..") return fail(QStringLiteral("path %1 leaves the tree").arg(path));
    // One walk down from the root, by name.
    QQuickItem* cur = nullptr;
    for (const QStringView p : parts) {
        QQuickItem* next = nullptr;
        if (!cur) {
            // The first part must name the root itself; the walk goes to children from the second
            // part on.
            if (_tree->root()->objectName() == p) next = _tree->root();
        } else {
            const QList<QQuickItem*> kids = cur->childItems();
            // If siblings share a name, the first one wins.
            for (QQuickItem* c : kids)
                if (c->objectName() == p) {
                    next = c;
                    break;
                }
        }
        if (!next) return fail(QStringLiteral("no node at %1").arg(path));
        cur = next;
    }
    // Items along the way may be plain Qt Quick items; only the last has to be a Node.
    auto* node = qobject_cast<Node*>(cur);
    if (!node) return fail(QStringLiteral("no node at %1").arg(path));
    return node;
}

void MultiplayerAPI::on_replication(int from, const WireMessage& m) {
    // The server accepts no replication at all, and a client takes it only from peer 1.
    if (is_server() || from != 1) {
        RefusalLog::warn(QStringLiteral("Dropped a frame from peer %1: only the authority spawns and replicates").arg(from));
        return;
    }
    QString why;
    Node* node = resolve_wire_path(m.path, &why);
    if (m.kind == WireMessage::Sync) {
        auto* sync = qobject_cast<MultiplayerSynchronizer*>(node);
        // When the path didn't resolve, node is null and the reason already set is kept.
        if (node && !sync) why = QStringLiteral("no synchronizer at %1").arg(m.path);
        // A refused sync falls through to the log below.
        if (sync && sync->_apply_remote_sync(m.values, &why)) return;
    } else {
        auto* spawner = qobject_cast<MultiplayerSpawner*>(node);
        // The name is checked before the spawner sees it, so neither a spawn nor a despawn can
        // reach outside its parent.
        if (node && !spawner) why = QStringLiteral("no spawner at %1").arg(m.path);
        else if (spawner && !is_plain_name(m.name)) why = QStringLiteral("node name %1 leaves the spawn parent").arg(m.name);
        else if (spawner && ((m.kind == WireMessage::Spawn && spawner->_apply_remote_spawn(m.name, m.data)) || (m.kind == WireMessage::Despawn && spawner->_apply_remote_despawn(m.name))))
            return;
        else if (spawner) why = QStringLiteral("%1 refused %2").arg(m.path, m.name);
    }
    RefusalLog::warn(QStringLiteral("Dropped a frame from peer %1: %2").arg(from).arg(why));
}

void MultiplayerAPI::replicate() {
    if (!_peer || !_peer->is_server() || _peer->peers().isEmpty()) return;
    // Loops over a copy, so that synchronizers registered or removed meanwhile don't disturb the
    // iteration. Those that have died read as null and are skipped.
    const auto syncs = _synchronizers;
    for (const auto& s : syncs)
        if (s) s->_replicate();
}

// ---- Peer notices ----

void MultiplayerAPI::on_peer_connected(int id) {
    // Tree order: a spawned page reaches the peer before what its own spawners made.
    if (is_server()) for_each_spawner(_tree, [id](MultiplayerSpawner* s) { s->_replay_to(id); });
    // Comes after the replay, so whatever handlers send to the new peer is handed over behind the
    // existing spawns.
    emit peer_connected(id);
}

void MultiplayerAPI::on_peer_disconnected(int id) {
    for (const auto& s : _synchronizers)
        if (s) s->_forget_peer(id);
    // Only on a client does losing peer 1 mean losing the authority.
    const bool server_lost = id == 1 && !is_server();
    if (server_lost) for_each_spawner(_tree, [](MultiplayerSpawner* s) { s->_free_remote_copies(); });
    // The spawners have been told to free their copies before any handler runs. A lost server is
    // reported by both signals, the general one first.
    emit peer_disconnected(id);
    if (server_lost) emit server_disconnected();
}

void MultiplayerAPI::on_connection_succeeded() {
    // To a client the server is a peer like others, with id 1, so it is announced as one before
    // the link itself.
    emit peer_connected(1);
    emit connected_to_server();
}

void MultiplayerAPI::dispatch(int from, const WireMessage& m) {
    switch (m.kind) {
    case WireMessage::Rpc:
        on_rpc(from, m);
        return;
    case WireMessage::Spawn:
    case WireMessage::Despawn:
    case WireMessage::Sync:
        // These three kinds share a handler because the same sender rule covers them.
        on_replication(from, m);
        return;
    case WireMessage::Welcome:
    case WireMessage::PeerJoined:
    case WireMessage::PeerLeft:
        // A client's peer takes the server's notices itself; from anyone else they are forged.
        RefusalLog::warn(QStringLiteral("Dropped a frame from peer %1: only the server sends peer notices").arg(from));
        return;
    }
}
