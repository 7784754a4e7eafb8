#pragma once
#include "engine/Node.h"

// Placeholder until the network service lands; not registered, so Main skips it.
// The signatures here are the ones the rest of the program calls.
class Network : public Node {
    Q_OBJECT
public:
    using Node::Node;
    void apply_settings(const QVariantMap&) {}
    Q_INVOKABLE void remote_packs_loaded() {}
    void update_user_files_manifest() {}
    engine::Task<bool> check_internet() { co_return false; }
    QVariantMap module_files;
    QVariantList user_files;
signals:
    void remote_disconnected();
};
