#pragma once
// High-level multiplayer of one instance: the peer, RPCs by node path and
// method name, the sender of the call being handled, and the routing of the
// spawners' and synchronizers' messages.
//
// RPC handlers are Q_INVOKABLE methods of Node subclasses, declared with
// Node::rpc_config, or commands of a page's model named by its peer table
// (Node::peer_table), whose sender roles are checked here, so no handler
// asks who sent it. Arguments travel as CBOR and are checked against the
// handler's parameter types before it runs. Clients reach each other only
// through the server, which checks every call it relays as if it were its
// own. Anything from the network that does not fit (a frame that does not
// decode, an unknown path or method, a mode the method does not allow, wrong
// arguments) is dropped with one console warning, rate-limited so a flood
// cannot fill the log; the connection stays up.
#include "engine/multiplayer/RpcTypes.h"
#include "engine/multiplayer/WireMessage.h"
#include <QObject>
#include <QPointer>
#include <QVariant>

class SceneTree;
class Node;
class MultiplayerPeer;
class MultiplayerSynchronizer;
class MethodCall;

class MultiplayerAPI : public QObject {
    Q_OBJECT
public:
    explicit MultiplayerAPI(SceneTree* tree);
    ~MultiplayerAPI() override;

    SceneTree* tree() const { return _tree; }

    // Takes ownership; nullptr drops the peer (none set). The old peer's
    // connections end without any notice.
    void set_multiplayer_peer(MultiplayerPeer* peer);
    MultiplayerPeer* multiplayer_peer() const { return _peer; }
    bool has_multiplayer_peer() const { return _peer != nullptr; }

    // 1 for the server and the offline peer; a client's id (0 until the
    // server has given it one); 1 with no peer.
    int get_unique_id() const;
    bool is_server() const;
    // The peer whose call is being handled; 0 for a local call.
    int get_remote_sender_id() const { return _sender; }
    QList<int> get_peers() const;

    // Sends `method` of `node` to `target` (0 = every peer), and runs it
    // locally when its config says call_local or target is this peer. With no
    // peer set every call runs locally only.
    void rpc(Node* node, const QString& method, const QVariantList& args, int target);

    // Where every decoded frame from the peer goes (spawns, syncs, RPCs and
    // their relay), so all that acts on peer input has one entry.
    void dispatch(int from, const WireMessage& m);
    // Runs an RPC that arrived from `sender`; false (with one warning) when it was refused.
    bool deliver_rpc(int sender, const QString& path, const QString& method, const QVariantList& args);

    // For spawners and synchronizers: sends one message (target as in
    // MultiplayerPeer::send_frame); false when there is nobody to send to or
    // a value has no wire form (warned).
    bool send_message(int target, const WireMessage& message, bool reliable = true);
    void _register_synchronizer(MultiplayerSynchronizer* sync, bool on);
    // The node a path from the network names: absolute, without "." or
    // "..", so it never leaves the tree. Null with the reason in *why.
    Node* resolve_wire_path(const QString& path, QString* why) const;
    // A node name from the network: one plain path element.
    static bool is_plain_name(const QString& name);

signals:
    void peer_connected(int id);
    void peer_disconnected(int id);
    void connected_to_server();
    void connection_failed();
    void server_disconnected();

private:
    void on_peer_connected(int id);
    void on_peer_disconnected(int id);
    void on_connection_succeeded();
    void on_rpc(int from, const WireMessage& m);
    void on_replication(int from, const WireMessage& m);
    void replicate();
    const RpcConfig* prepare(int sender, const QString& path, const QString& method, const QVariantList& args, MethodCall& call);
    static bool prepare_call(Node* node, const RpcConfig& cfg, const QString& method, const QVariantList& args, MethodCall& call, QString* why);
    bool invoke(const MethodCall& call, int sender);

    SceneTree* _tree;
    MultiplayerPeer* _peer = nullptr;
    int _sender = 0;
    QList<QPointer<MultiplayerSynchronizer>> _synchronizers;
};
