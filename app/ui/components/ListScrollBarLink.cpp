#include "app/ui/components/ListScrollBarLink.h"
#include "app/ui/components/Scroll_Container.h"

ListScrollBarLink::ListScrollBarLink(QQuickItem* parent) : Node(parent) {}

void ListScrollBarLink::set_list(Scroll_Container* list) {
    if (_list == list) return;
    _list = list;
    emit list_changed();
    update();
}

void ListScrollBarLink::set_dragging(bool on) {
    if (_dragging == on) return;
    _dragging = on;
    emit dragging_changed();
}

void ListScrollBarLink::_ready() { set_process(true); }
void ListScrollBarLink::_process(double) { update(); }

double ListScrollBarLink::extent() const {
    QQuickItem* content = _list ? _list->content() : nullptr;
    return content ? std::max(content->height(), _list->height()) : 0.0;
}

void ListScrollBarLink::update() {
    const double total = extent();
    if (total <= 0) return;
    _copying = true;
    if (const double s = _list->height() / total; s != _size) {
        _size = s;
        emit size_changed();
    }
    if (const double p = _list->scroll_vertical() / total; !_dragging && p != _position) {
        _position = p;
        emit position_changed();
    }
    _copying = false;
}

void ListScrollBarLink::bar_moved(double position) {
    const double total = extent();
    if (_copying || !_list || total <= 0) return;
    _position = position;
    _list->set_scroll_vertical(position * total);
}
