#include "engine/multiplayer/MultiplayerSpawner.h"
#include "engine/SceneTree.h"

MultiplayerSpawner::MultiplayerSpawner(QQuickItem* parent) : Node(parent) {}
MultiplayerSpawner::~MultiplayerSpawner() = default;

QQuickItem* MultiplayerSpawner::spawn_parent() const {
    if (spawn_path.isEmpty()) return nullptr;
    return get_node_or_null(spawn_path);
}

QQuickItem* MultiplayerSpawner::spawn(const QVariant& data) {
    auto* mp = multiplayer();
    if (!mp || !mp->is_server() || !spawn_function) return nullptr;
    QQuickItem* parent = spawn_parent();
    if (!parent) return nullptr;
    QQuickItem* node = spawn_function(data);
    if (!node) return nullptr;
    tree_add_child(parent, node);
    _spawned.append(node);
    _data.insert(node, data);
    emit spawned(node);
    return node;
}

QList<QQuickItem*> MultiplayerSpawner::spawned_nodes() const {
    QList<QQuickItem*> out;
    for (const auto& p : _spawned) if (p) out.append(p);
    return out;
}

QQuickItem* MultiplayerSpawner::_apply_remote_spawn(const QString& name, const QVariant& data) {
    QQuickItem* parent = spawn_parent();
    if (!parent || !spawn_function) return nullptr;
    QQuickItem* node = spawn_function(data);
    if (!node) return nullptr;
    node->setObjectName(name);
    tree_add_child(parent, node);
    emit spawned(node);
    return node;
}

void MultiplayerSpawner::_apply_remote_despawn(const QString& name) {
    QQuickItem* parent = spawn_parent();
    if (!parent) return;
    for (QQuickItem* c : parent->childItems())
        if (c->objectName() == name) {
            emit despawned(c);
            if (auto* n = qobject_cast<Node*>(c)) n->queue_free();
            return;
        }
}
