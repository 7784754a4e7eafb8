#pragma once
// High-level multiplayer of one instance: the peer, RPCs by node path and
// method name, and the sender of the call being handled.
//
// RPC handlers are Q_INVOKABLE methods of Node subclasses, declared with
// Node::rpc_config. Arguments travel as CBOR and are checked against the
// handler's parameter types before it runs.
#include <QObject>
#include <QPointer>
#include <QVariant>

class SceneTree;
class Node;
class MultiplayerPeer;

enum class RpcMode { AnyPeer, Authority };

struct RpcConfig {
    RpcMode mode = RpcMode::Authority;
    bool call_local = false;
    bool reliable = true;
};

class MultiplayerAPI : public QObject {
    Q_OBJECT
public:
    explicit MultiplayerAPI(SceneTree* tree);
    ~MultiplayerAPI() override;

    SceneTree* tree() const { return _tree; }

    // Takes ownership; nullptr drops the peer (none set).
    void set_multiplayer_peer(MultiplayerPeer* peer);
    MultiplayerPeer* multiplayer_peer() const { return _peer; }
    bool has_multiplayer_peer() const { return _peer != nullptr; }

    // 1 for the server and the offline peer; a client's random id; 1 with no peer.
    int get_unique_id() const;
    bool is_server() const;
    // The peer whose call is being handled; 0 for a local call.
    int get_remote_sender_id() const { return _sender; }
    QList<int> get_peers() const;

    // Sends `method` of `node` to `target` (0 = every peer), and runs it
    // locally when its config says call_local (or with no peer set).
    void rpc(Node* node, const QString& method, const QVariantList& args, int target);

    // Runs an RPC that arrived from `sender`; false when it was refused.
    bool deliver_rpc(int sender, const QString& path, const QString& method, const QVariantList& args);

signals:
    void peer_connected(int id);
    void peer_disconnected(int id);
    void connected_to_server();
    void connection_failed();
    void server_disconnected();

private:
    bool invoke(Node* node, const QString& method, const QVariantList& args, int sender);
    SceneTree* _tree;
    MultiplayerPeer* _peer = nullptr;
    int _sender = 0;
};
