#pragma once
#include <QtQml/qqmlregistration.h>
// Creates nodes on the authority through a custom spawn function and mirrors
// them (same name, same spawn data) on every connected peer, also on peers
// that join later; freeing a spawned node on the authority removes the copies.
#include "engine/Node.h"
#include <functional>

class MultiplayerSpawner : public Node {
    Q_OBJECT
    QML_ELEMENT
public:
    using SpawnFunction = std::function<QQuickItem*(const QVariant& data)>;
    explicit MultiplayerSpawner(QQuickItem* parent = nullptr);
    ~MultiplayerSpawner() override;

    // Node path (relative to this spawner, or absolute) of the parent of spawned nodes.
    QString spawn_path;
    SpawnFunction spawn_function;
    // Spawn limit; 0 = none.
    int spawn_limit = 0;

    // Authority only: makes the node, adds it and mirrors it. Null when refused.
    QQuickItem* spawn(const QVariant& data = {});
    QList<QQuickItem*> spawned_nodes() const;

    // Called by the multiplayer layer on a peer when a spawn or despawn arrives.
    QQuickItem* _apply_remote_spawn(const QString& name, const QVariant& data);
    void _apply_remote_despawn(const QString& name);

signals:
    void spawned(QQuickItem* node);
    void despawned(QQuickItem* node);

private:
    QQuickItem* spawn_parent() const;
    QList<QPointer<QQuickItem>> _spawned;
    QHash<QQuickItem*, QVariant> _data;
};
