/*
 * Sends property values from the authority and writes them on the peers. _replicate() compares the
 * present values with _last and sends each visible peer either everything or just the differences,
 * depending on whether _has_state lists it. update_visibility() sends the full state ahead of that
 * and marks the peer in the same set. On the receiving side _apply_remote_sync() checks a whole
 * message and then writes it.
 */
#include "engine/multiplayer/MultiplayerSynchronizer.h"
#include "engine/multiplayer/MethodCall.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QMetaProperty>

MultiplayerSynchronizer::MultiplayerSynchronizer(QQuickItem* parent) : Node(parent) {}
MultiplayerSynchronizer::~MultiplayerSynchronizer() = default;

void MultiplayerSynchronizer::_enter_tree() {
    if (auto* mp = multiplayer()) mp->_register_synchronizer(this, true);
}

void MultiplayerSynchronizer::_exit_tree() {
    if (auto* mp = multiplayer()) mp->_register_synchronizer(this, false);
    // After re-entering the tree, every visible peer is sent the full state again.
    _has_state.clear();
}

void MultiplayerSynchronizer::set_visibility_for(int peer, bool visible) {
    if (visible) _visible.insert(peer);
    else _visible.remove(peer);
    // A hidden peer misses changes, so it must start from the full state when it sees the node
    // again. With public_visibility set, removing a peer from _visible hides nothing and its mark
    // stays.
    if (!is_visible_to(peer)) _has_state.remove(peer);
}

bool MultiplayerSynchronizer::is_visible_to(int peer) const { return public_visibility || _visible.contains(peer); }

QQuickItem* MultiplayerSynchronizer::replicated_root() const { return get_node_or_null(root_path); }

QVariantMap MultiplayerSynchronizer::current_values() const {
    QVariantMap out;
    if (QQuickItem* root = replicated_root())
        for (const QString& p : properties) out.insert(p, root->property(p.toUtf8().constData()));
    return out;
}

// Uses multiplayer() unchecked; callers must have made sure it is there.
void MultiplayerSynchronizer::send_to(int peer, const QVariantMap& values) {
    WireMessage m;
    m.kind = WireMessage::Sync;
    m.path = get_path();
    m.values = values;
    multiplayer()->send_message(peer, m);
}

void MultiplayerSynchronizer::update_visibility(int peer) {
    auto* mp = multiplayer();
    if (!mp || !mp->is_server() || !mp->has_multiplayer_peer() || !replicated_root()) return;
    const QVariantMap state = current_values();
    const QList<int> peers = peer == 0 ? mp->get_peers() : QList<int>{peer};
    for (int p : peers) {
        // Skips peers that are not connected, cannot see the node or already have the state, so
        // repeated calls send nothing new.
        if (!mp->get_peers().contains(p) || !is_visible_to(p) || _has_state.contains(p)) continue;
        send_to(p, state);
        _has_state.insert(p);
    }
}

void MultiplayerSynchronizer::_replicate() {
    auto* mp = multiplayer();
    if (!mp || !mp->is_server() || !replicated_root()) return;
    const QVariantMap now = current_values();
    QVariantMap changed;
    // If _last is {x: 1, y: 2} and the values are now {x: 1, y: 3}, only y is sent to peers that
    // have the state, while a new one gets both. On the first run _last is empty, so everything
    // counts as changed.
    for (auto it = now.cbegin(); it != now.cend(); ++it)
        if (!_last.contains(it.key()) || _last.value(it.key()) != it.value()) changed.insert(it.key(), it.value());
    _last = now;
    for (int p : mp->get_peers()) {
        if (!is_visible_to(p)) {
            _has_state.remove(p);
            continue;
        }
        if (!_has_state.contains(p)) {
            send_to(p, now);
            _has_state.insert(p);
        } else if (!changed.isEmpty()) {
            send_to(p, changed);
        }
    }
}

bool MultiplayerSynchronizer::_apply_remote_sync(const QVariantMap& values, QString* why) {
    QQuickItem* root = replicated_root();
    if (!root) {
        *why = QStringLiteral("%1 has no replicated node").arg(get_path());
        return false;
    }
    // Everything is checked before anything is written, so a bad value changes nothing.
    QList<QPair<QMetaProperty, QVariant>> writes;
    for (auto it = values.cbegin(); it != values.cend(); ++it) {
        // A name outside `properties` is refused even if the node has such a property, so a
        // message cannot reach other properties.
        const int index = properties.contains(it.key()) ? root->metaObject()->indexOfProperty(it.key().toUtf8().constData()) : -1;
        if (index < 0) {
            *why = QStringLiteral("%1 does not replicate %2").arg(get_path(), it.key());
            return false;
        }
        const QMetaProperty prop = root->metaObject()->property(index);
        QVariant v;
        if (!prop.isWritable() || !MethodCall::coerce(it.value(), prop.metaType(), v)) {
            *why = QStringLiteral("wrong value type for %1 of %2").arg(it.key(), get_path());
            return false;
        }
        writes.append({prop, v});
    }
    // Setters run in the alphabetical order of the map's keys, not in the order of `properties`.
    for (const auto& [prop, v] : writes) prop.write(root, v);
    emit synchronized();
    return true;
}

// Clears both sets, so the same id appearing later inherits neither visibility nor the mark of
// having the state.
void MultiplayerSynchronizer::_forget_peer(int peer) {
    _visible.remove(peer);
    _has_state.remove(peer);
}
