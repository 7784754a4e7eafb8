#pragma once
// Replicates chosen properties of a node from the authority to the peers it
// is visible to: the full state when a peer first sees it, then the changed
// values at the end of every frame. Values are applied on the peers through
// the properties' setters (Q_PROPERTY WRITE), so a component redisplays as
// it would locally.
#include "engine/Node.h"
#include <QSet>

class MultiplayerSynchronizer : public Node {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit MultiplayerSynchronizer(QQuickItem* parent = nullptr);
    ~MultiplayerSynchronizer() override;

    // Path of the replicated node, relative to this synchronizer.
    QString root_path = QStringLiteral("..");
    // Q_PROPERTY names of that node.
    QStringList properties;
    // Visible to every peer unless set false; then only to peers named visible.
    bool public_visibility = true;

    // A peer made visible gets the full state at the end of the frame, or
    // at once through update_visibility.
    void set_visibility_for(int peer, bool visible);
    bool is_visible_to(int peer) const;
    // Authority: sends the full state now to `peer` (0 = every connected
    // peer) if it is visible and has not had it yet.
    void update_visibility(int peer = 0);
    QQuickItem* replicated_root() const;

    // Called by the multiplayer layer.
    void _replicate();
    bool _apply_remote_sync(const QVariantMap& values, QString* why);
    void _forget_peer(int peer);

    void _enter_tree() override;
    void _exit_tree() override;

signals:
    // A peer applied a state from the authority.
    void synchronized();

private:
    QVariantMap current_values() const;
    void send_to(int peer, const QVariantMap& values);
    QSet<int> _visible;
    QSet<int> _has_state;   // peers that were sent the full state
    QVariantMap _last;      // what was last replicated
};
