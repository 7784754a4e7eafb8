#include "engine/multiplayer/MultiplayerSynchronizer.h"

MultiplayerSynchronizer::MultiplayerSynchronizer(QQuickItem* parent) : Node(parent) {}
MultiplayerSynchronizer::~MultiplayerSynchronizer() = default;

void MultiplayerSynchronizer::set_visibility_for(int peer, bool visible) {
    if (visible) _visible.insert(peer);
    else _visible.remove(peer);
}

bool MultiplayerSynchronizer::is_visible_to(int peer) const { return public_visibility || _visible.contains(peer); }

QQuickItem* MultiplayerSynchronizer::replicated_root() const { return get_node_or_null(root_path); }
