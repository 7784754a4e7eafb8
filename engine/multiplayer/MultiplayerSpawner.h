#pragma once
#include <QtQml/qqmlregistration.h>
// Creates nodes on the authority through a custom spawn function and mirrors
// them (same name, same spawn data) on every connected peer, also on peers
// that join later; a spawned node leaving the tree on the authority removes
// the copies. A client that loses the server frees the copies it was given.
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
    // Spawn limit; 0 = none. A peer holds at most this many copies too.
    int spawn_limit = 0;
    // Copies a peer holds at most without a spawn limit: far above what any
    // screen shows (two pages during a change, a list of shooters), so a
    // faulty authority cannot fill a remote's memory.
    static constexpr int MAX_COPIES = 64;

    // Authority only: makes the node, names it uniquely among its future
    // siblings, mirrors it and adds it. Null when refused.
    QQuickItem* spawn(const QVariant& data = {});
    // Live nodes this spawner made (authority) or was given (peers).
    QList<QQuickItem*> spawned_nodes() const;

    // Called by the multiplayer layer.
    QQuickItem* _apply_remote_spawn(const QString& name, const QVariant& data);
    bool _apply_remote_despawn(const QString& name);
    void _replay_to(int peer);
    void _free_remote_copies();

signals:
    void spawned(QQuickItem* node);
    void despawned(QQuickItem* node);

private:
    struct Record {
        QPointer<QQuickItem> node;
        QQuickItem* raw;   // identity once the item is gone
        QString name;
        QVariant data;
    };
    QQuickItem* spawn_parent() const;
    QString unique_name(QQuickItem* parent, const QString& wanted) const;
    void on_spawned_left(QQuickItem* node, bool alive);
    QList<Record> _spawned;                         // authority, in spawn order
    QHash<QString, QPointer<QQuickItem>> _copies;   // peers, by name
};
