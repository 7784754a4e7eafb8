#include "app/ui/mirrors/ScrollMirror.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ui/mirrors/PageSnapshot.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QScopedValueRollback>
#include <cmath>

ScrollMirror::ScrollMirror(Node* node, const char* set_wire, Axis axis) : QObject(node), _node(node), _set_wire(set_wire), _axis(axis) {}

void ScrollMirror::follow(Scroll_Container* list) {
    if (list) add(list);
}

void ScrollMirror::follow(const QList<Scroll_Container*>& lists) {
    _indexed = true;
    for (Scroll_Container* list : lists) add(list);
}

void ScrollMirror::add(Scroll_Container* list) {
    const size_t index = _lists.size();
    _lists.push_back({list, position(list)});
    connect(list, &Scroll_Container::scrolled, this, [this, index] { moved(index); });
    const MultiplayerAPI* mp = _node ? _node->multiplayer() : nullptr;
    _waiting = mp && mp->has_multiplayer_peer() && !mp->is_server();
}

void ScrollMirror::ask(const char* request_wire) { PageSnapshot::ask_simulator(_node, request_wire); }

double ScrollMirror::position(const Scroll_Container* list) const {
    return _axis == Axis::Vertical ? list->scroll_vertical() : list->scroll_horizontal();
}

void ScrollMirror::moved(size_t index) {
    Followed& f = _lists[index];
    if (!f.list || !_node || !_node->tree()) return;
    const double value = position(f.list);
    if (value == f.last) return;
    f.last = value;
    if (_applying || _waiting || _node->tree()->ticks_msec() < _quiet_until || !_node->multiplayer()->has_multiplayer_peer()) return;
    send(index, value, 0);
}

void ScrollMirror::set_at(int index, double value) {
    if (index < 0 || size_t(index) >= _lists.size() || !std::isfinite(value) || !_node || !_node->tree()) return;
    _waiting = false;
    apply(_lists[size_t(index)], value);
}

void ScrollMirror::apply(Followed& f, double value) {
    if (!f.list) return;
    const QScopedValueRollback<bool> applying(_applying, true);
    _quiet_until = _node->tree()->ticks_msec() + QUIET_MSEC;
    if (_axis == Axis::Vertical) f.list->set_scroll_vertical(value);
    else f.list->set_scroll_horizontal(value);
}

// The answer goes to the asking peer alone.
void ScrollMirror::request() {
    const int asker = _node ? _node->multiplayer()->get_remote_sender_id() : 0;
    if (asker <= 1) return;
    for (size_t i = 0; i < _lists.size(); ++i)
        if (_lists[i].list) send(i, position(_lists[i].list), asker);
}

void ScrollMirror::send(size_t index, double value, int peer) {
    const QVariantList args = _indexed ? QVariantList{int(index), value} : QVariantList{value};
    if (peer > 0) _node->rpc_id(peer, QLatin1String(_set_wire), args);
    else _node->rpc(QLatin1String(_set_wire), args);
}
