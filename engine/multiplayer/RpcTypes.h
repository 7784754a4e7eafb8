#pragma once
// How a node's RPC may be called: who may call it, whether it also runs on
// the caller, and whether it is sent reliably. Apart from the multiplayer API
// so that every node can declare its handlers without pulling that API in.
#include <QByteArray>
#include <QObject>
#include <QPointer>
#include <initializer_list>

enum class RpcMode { AnyPeer,
                     Authority };

struct RpcConfig {
    RpcMode mode = RpcMode::Authority;
    bool call_local = false;
    bool reliable = true;
    // From a peer table: the role also holds for this peer's own call, and
    // the call runs `command` of `target` instead of the node's own method.
    bool checked_locally = false;
    bool to_authority = false;
    QPointer<QObject> target;
    QByteArray command;
};

// Who may send an RPC of a peer table.
enum class PeerRole {
    Simulator,     // the authority only, its own local call included
    ToSimulator,   // anyone asking the authority; runs on the authority alone
    AnyPeer,       // every peer
};

// One line of a page's peer table: the wire name, who may send it, whether it
// also runs on the caller, and the invokable it runs: `command` of `target`
// (the page's model or a mirror), or with no target the node's own method
// of the wire name. Unreliable lines (a scroll offset, a progress report)
// may be dropped but never overtake one another.
struct PeerRpc {
    const char* wire;
    PeerRole from;
    bool call_local;
    QObject* target = nullptr;
    const char* command = nullptr;
    bool reliable = true;
};
