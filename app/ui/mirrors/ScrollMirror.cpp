#include "app/ui/mirrors/ScrollMirror.h"
#include "app/ui/components/Scroll_Container.h"
#include "app/ui/mirrors/PageSnapshot.h"
#include "engine/SceneTree.h"
#include "engine/multiplayer/MultiplayerAPI.h"
#include <QScopedValueRollback>
#include <cmath>

ScrollMirror::ScrollMirror(Node* page, const char* set_wire) : QObject(page), _page(page), _set_wire(set_wire) {}

void ScrollMirror::follow(Scroll_Container* list) {
    _list = list;
    if (list) connect(list, &Scroll_Container::scrolled, this, &ScrollMirror::moved);
}

void ScrollMirror::ask(const char* request_wire) { PageSnapshot::ask_simulator(_page, request_wire); }

void ScrollMirror::moved() {
    if (!_list || !_page) return;
    const double value = _list->scroll_vertical();
    if (value == _last) return;
    _last = value;
    if (_applying || _page->tree()->ticks_msec() < _quiet_until || !_page->multiplayer()->has_multiplayer_peer()) return;
    _page->rpc(QLatin1String(_set_wire), {value});
}

void ScrollMirror::set(double value) {
    if (!_list || !_page || !std::isfinite(value)) return;
    const QScopedValueRollback<bool> applying(_applying, true);
    _quiet_until = _page->tree()->ticks_msec() + QUIET_MSEC;
    _list->set_scroll_vertical(value);
}

// The answer goes to the asking peer alone.
void ScrollMirror::request() {
    const int asker = _page ? _page->multiplayer()->get_remote_sender_id() : 0;
    if (asker > 1 && _list) _page->rpc_id(asker, QLatin1String(_set_wire), {_list->scroll_vertical()});
}
