#include "app/controllers/setup/ListScrollBarLink.h"
#include "app/ui/components/Scroll_Container.h"

void ListScrollBarLink::attach(Scroll_Container* list, QQuickItem* bar) {
    if (_bar) disconnect(_bar, nullptr, this, nullptr);
    _list = list;
    _bar = bar;
    if (_bar) connect(_bar, SIGNAL(positionChanged()), this, SLOT(on_bar_moved()));
    update();
}

double ListScrollBarLink::extent() const {
    QQuickItem* content = _list ? _list->content() : nullptr;
    return content ? std::max(content->height(), _list->height()) : 0.0;
}

bool ListScrollBarLink::dragging() const { return _bar && _bar->property("pressed").toBool(); }

void ListScrollBarLink::update() {
    const double total = extent();
    if (!_bar || total <= 0) return;
    _copying = true;
    _bar->setProperty("size", _list->height() / total);
    if (!dragging()) _bar->setProperty("position", _list->scroll_vertical() / total);
    _copying = false;
}

void ListScrollBarLink::on_bar_moved() {
    const double total = extent();
    if (_copying || !_list || total <= 0) return;
    _list->set_scroll_vertical(_bar->property("position").toDouble() * total);
}
