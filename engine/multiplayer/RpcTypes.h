#pragma once
// How a node's RPC may be called: who may call it, whether it also runs on
// the caller, and whether it is sent reliably. Apart from the multiplayer API
// so that every node can declare its handlers without pulling that API in.

enum class RpcMode { AnyPeer,
                     Authority };

struct RpcConfig {
    RpcMode mode = RpcMode::Authority;
    bool call_local = false;
    bool reliable = true;
};
