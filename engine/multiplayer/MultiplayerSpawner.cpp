/*
 * Runs both ends of node mirroring. On the authority, spawn() builds a node, announces it, records
 * it in _spawned and puts it in the tree; when the node leaves, on_spawned_left() drops the record
 * and announces the removal. On a peer those two messages end in _apply_remote_spawn() and
 * _apply_remote_despawn(), which keep the copies in _copies by name. Only the name and the spawn
 * data travel, so spawn_function has to be set on both sides and build a matching node from the
 * same data.
 */
#include "engine/multiplayer/MultiplayerSpawner.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <algorithm>

MultiplayerSpawner::MultiplayerSpawner(QQuickItem* parent) : Node(parent) {}
MultiplayerSpawner::~MultiplayerSpawner() = default;

QQuickItem* MultiplayerSpawner::spawn_parent() const {
    if (spawn_path.isEmpty()) return nullptr;
    return get_node_or_null(spawn_path);
}

// Appends a counter from 2 until no child of the parent has the name: with "Ball" and "Ball2"
// taken, "Ball" becomes "Ball3". An empty name counts as "Node".
QString MultiplayerSpawner::unique_name(QQuickItem* parent, const QString& wanted) const {
    QString base = wanted;
    if (base.isEmpty()) base = QStringLiteral("Node");
    QSet<QString> taken;
    for (QQuickItem* c : parent->childItems()) taken.insert(c->objectName());
    QString name = base;
    for (int n = 2; taken.contains(name); ++n) name = base + QString::number(n);
    return name;
}

QQuickItem* MultiplayerSpawner::spawn(const QVariant& data) {
    auto* mp = multiplayer();
    if (!mp || !mp->is_server() || !spawn_function) return nullptr;
    QQuickItem* parent = spawn_parent();
    if (!parent) return nullptr;
    if (spawn_limit > 0 && spawned_nodes().size() >= spawn_limit) {
        qWarning().noquote() << "Spawn refused: the limit of" << spawn_limit << "is reached at" << get_path();
        return nullptr;
    }
    QQuickItem* node = spawn_function(data);
    if (!node) return nullptr;
    const QString name = unique_name(parent, node->objectName());
    node->setObjectName(name);
    // Peers hear of it before it enters the tree, so anything it spawns in
    // its own ready step reaches them after it.
    WireMessage m;
    m.kind = WireMessage::Spawn;
    m.path = get_path();
    m.name = name;
    m.data = data;
    mp->send_message(0, m);
    // The record must exist before the node enters the tree, because on_spawned_left() does
    // nothing for a node it cannot find here.
    _spawned.append(Record{node, node, name, data});
    if (auto* n = qobject_cast<Node*>(node))
        connect(
            n, &Node::tree_exiting, this, [this, node] { on_spawned_left(node, true); }, Qt::SingleShotConnection);
    else
        connect(node, &QObject::destroyed, this, [this, node] { on_spawned_left(node, false); });
    tree_add_child(parent, node);
    emit spawned(node);
    return node;
}

// With `alive` false the item is already being destroyed: its QPointer has been cleared, so the
// record is found by raw address, and `node` may only be compared, not used.
void MultiplayerSpawner::on_spawned_left(QQuickItem* node, bool alive) {
    auto it = std::find_if(_spawned.begin(), _spawned.end(), [node](const Record& r) { return r.raw == node; });
    if (it == _spawned.end()) return;
    WireMessage m;
    m.kind = WireMessage::Despawn;
    m.path = get_path();
    m.name = it->name;
    _spawned.erase(it);
    auto* mp = multiplayer();
    // When the spawner itself is out of the tree, the record goes but no despawn is sent.
    if (mp && mp->is_server() && is_inside_tree()) mp->send_message(0, m);
    if (alive) emit despawned(node);
}

QList<QQuickItem*> MultiplayerSpawner::spawned_nodes() const {
    QList<QQuickItem*> out;
    for (const Record& r : _spawned)
        if (r.node) out.append(r.node);
    for (const auto& c : _copies)
        if (c) out.append(c);
    return out;
}

void MultiplayerSpawner::_replay_to(int peer) {
    auto* mp = multiplayer();
    if (!mp) return;
    // Goes in spawn order and sends the original spawn data, not the node's present state.
    for (const Record& r : _spawned) {
        if (!r.node) continue;
        WireMessage m;
        m.kind = WireMessage::Spawn;
        m.path = get_path();
        m.name = r.name;
        m.data = r.data;
        mp->send_message(peer, m);
    }
}

QQuickItem* MultiplayerSpawner::_apply_remote_spawn(const QString& name, const QVariant& data) {
    QQuickItem* parent = spawn_parent();
    if (!parent || !spawn_function) return nullptr;
    // A live copy keeps its name and the repeated spawn is refused. A name whose copy is gone, or
    // is a Node already queued for deletion, may be used again.
    if (QQuickItem* existing = _copies.value(name); existing) {
        auto* n = qobject_cast<Node*>(existing);
        if (!n || !n->is_queued_for_deletion()) return nullptr;
    }
    // Whatever the authority sends, a peer holds a bounded number of copies.
    qsizetype live = 0;
    // Copies waiting for deletion do not count, so a quick despawn and respawn is not refused at
    // the limit.
    for (const auto& c : std::as_const(_copies))
        if (auto* n = qobject_cast<Node*>(c.data()); c && !(n && n->is_queued_for_deletion())) ++live;
    if (live >= (spawn_limit > 0 ? spawn_limit : MAX_COPIES)) return nullptr;
    // Names of copies this peer freed itself are kept for the despawn that follows; not without end.
    if (_copies.size() >= qsizetype{4} * MAX_COPIES) _copies.removeIf([](const auto& it) { return it.value().isNull(); });
    QQuickItem* node = spawn_function(data);
    if (!node) return nullptr;
    // The authority's name is taken as it is, without unique_name(), since the later despawn looks
    // the copy up by it.
    node->setObjectName(name);
    _copies.insert(name, node);
    tree_add_child(parent, node);
    emit spawned(node);
    return node;
}

bool MultiplayerSpawner::_apply_remote_despawn(const QString& name) {
    if (!_copies.contains(name)) return false;
    QPointer<QQuickItem> node = _copies.take(name);
    if (!node) return true;   // this peer freed its copy already (a page change)
    emit despawned(node);
    // A handler of despawned() may have deleted the node, so the pointer is tested again.
    if (!node) return true;
    if (auto* n = qobject_cast<Node*>(node.data())) n->queue_free();
    else node->deleteLater();
    return true;
}

void MultiplayerSpawner::_free_remote_copies() {
    // Works on a detached list, so _copies is already empty while the nodes are released. Unlike a
    // despawn from the authority, this emits no despawned().
    const auto copies = _copies;
    _copies.clear();
    for (const auto& c : copies) {
        if (!c) continue;
        if (auto* n = qobject_cast<Node*>(c.data())) n->queue_free();
        else c->deleteLater();
    }
}
