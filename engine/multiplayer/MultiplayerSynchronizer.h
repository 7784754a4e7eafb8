#pragma once
// Replicates chosen properties of a node from the authority to the peers it
// is visible to. Values are applied on the peers through the properties'
// setters (Q_PROPERTY WRITE), so a component redisplays as it would locally.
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

    void set_visibility_for(int peer, bool visible);
    bool is_visible_to(int peer) const;
    QQuickItem* replicated_root() const;

private:
    QSet<int> _visible;
};
