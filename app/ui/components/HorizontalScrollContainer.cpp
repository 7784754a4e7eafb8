#include "app/ui/components/HorizontalScrollContainer.h"
#include "app/globals/Globals.h"
#include "app/Main.h"
#include "app/globals/Flags.h"
#include "engine/SceneRegistry.h"
#include <QtMath>

VELMO_SCENE("app/ui/components/HorizontalScrollContainer", HorizontalScrollContainer);

HorizontalScrollContainer::HorizontalScrollContainer(QQuickItem* parent) : Scroll_Container(parent) {}

void HorizontalScrollContainer::_enter_tree() {
    _outer = nullptr;
    for (QQuickItem* p = parentItem(); p; p = p->parentItem())
        if (auto* s = qobject_cast<Scroll_Container*>(p)) {
            _outer = s;
            break;
        }
    set_process(true);
}

// A list freed mid-scroll must not leave every button deaf.
void HorizontalScrollContainer::_exit_tree() {
    _dragging = false;
    _velocity = {};
    set_scrolling(false);
}

void HorizontalScrollContainer::set_scrolling(bool on) {
    if (_scrolling == on) return;
    _scrolling = on;
    if (Main* m = main_of(this); m && m->Flags) m->Flags->scrolling = on;
    if (on) emit scroll_started();
    else emit scroll_ended();
}

void HorizontalScrollContainer::drag_scroll(const QPointF& d) {
    if (max_horizontal() > 0) set_scroll_horizontal(scroll_horizontal() - d.x());
    if (_outer && _outer->max_vertical() > 0) _outer->set_scroll_vertical(_outer->scroll_vertical() - d.y());
}

bool HorizontalScrollContainer::pointer(Phase phase, const QPointF& m) {
    switch (phase) {
    case Phase::Press:
        _dragging = true;
        _velocity = {};
        return false;
    case Phase::Release:
        _dragging = false;
        return false;
    case Phase::Move: {
        if (!_dragging) return false;
        _velocity += (m - _velocity) * VELOCITY_BLEND;
        set_scrolling(true);
        drag_scroll(m);
        return true;
    }
    }
    return false;
}

void HorizontalScrollContainer::_process(double delta) {
    if (_dragging) return;
    if (std::hypot(_velocity.x(), _velocity.y()) < MIN_VELOCITY) {
        _velocity = {};
        set_scrolling(false);
        return;
    }
    const double frames = delta * 60.0;
    drag_scroll(_velocity * frames);
    _velocity *= std::pow(FRICTION, frames);
}
