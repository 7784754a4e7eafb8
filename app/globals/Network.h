#pragma once
#include "engine/Node.h"

// Placeholder until the network service lands; not registered, so Main skips it.
class Network : public Node {
    Q_OBJECT
public:
    using Node::Node;
    void apply_settings(const QVariantMap&) {}
    Q_INVOKABLE void remote_packs_loaded() {}
signals:
    void remote_disconnected();
};
