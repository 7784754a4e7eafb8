#include "app/ui/components/LobbySimulatorScroll.h"
#include "app/Main.h"
#include "app/globals/Flags.h"
#include "app/globals/Globals.h"
#include "engine/SceneTree.h"
#include "engine/Tween.h"
#include <QGuiApplication>
#include <QStyleHints>
#include <cmath>

LobbySimulatorScroll::LobbySimulatorScroll(QQuickItem* parent) : Scroll_Container(parent) {}

void LobbySimulatorScroll::_enter_tree() { set_process(true); }

// A row freed mid-drag must not leave every card deaf.
void LobbySimulatorScroll::_exit_tree() {
    _dragging = _momentum = _pressed = false;
    _velocity = {};
    set_scrolling(false);
}

void LobbySimulatorScroll::set_scrolling(bool on) {
    _end_left = 0.0;
    if (_scrolling == on) return;
    _scrolling = on;
    if (Main* m = main_of(this); m && m->Flags) m->Flags->scrolling = on;
    if (on) emit scroll_started();
    else emit scroll_ended();
}

void LobbySimulatorScroll::end_soon() { _end_left = END_DELAY; }

void LobbySimulatorScroll::move_by(double dx) {
    if (max_horizontal() > 0) set_scroll_horizontal(scroll_horizontal() - dx);
}

bool LobbySimulatorScroll::pointer(Phase phase, const QPointF& m) {
    switch (phase) {
    case Phase::Press:
        _pressed = true;
        _dragging = false;
        _momentum = false;
        _travel = {};
        _velocity = {};
        return false;
    case Phase::Move:
        if (!_pressed) return false;
        if (!_dragging) {
            _travel += m;
            if (_travel.manhattanLength() < QGuiApplication::styleHints()->startDragDistance()) return false;
            _dragging = true;
            take_grab();
            set_scrolling(true);
        }
        _velocity += (m - _velocity) * VELOCITY_BLEND;
        set_scrolling(true);
        move_by(m.x());
        return true;
    case Phase::Release:
        _pressed = false;
        if (!_dragging) return false;
        _dragging = false;
        fling(_velocity);
        return true;
    }
    return false;
}

void LobbySimulatorScroll::fling(const QPointF& velocity) {
    _velocity = velocity;
    _momentum = std::hypot(_velocity.x(), _velocity.y()) >= MIN_VELOCITY;
    if (_momentum) set_scrolling(true);
    else {
        _velocity = {};
        end_soon();
    }
}

void LobbySimulatorScroll::_process(double delta) {
    if (_momentum && !_dragging) {
        const double speed = std::hypot(_velocity.x(), _velocity.y());
        const double log_friction = std::log(FRICTION);
        // Frames of 1/60 s in this one, cut where the speed falls to the least.
        const double frames = delta * 60.0;
        const double to_stop = speed > MIN_VELOCITY ? std::log(MIN_VELOCITY / speed) / log_friction : 0.0;
        const double span = std::min(frames, to_stop);
        const double decay = std::pow(FRICTION, span);
        // The distance of a speed that decays continuously over the span.
        move_by(_velocity.x() * (decay - 1.0) / log_friction);
        _velocity *= decay;
        if (span >= to_stop) {
            _velocity = {};
            _momentum = false;
            end_soon();
        }
    }
    if (_end_left > 0.0) {
        _end_left -= delta;
        if (_end_left <= 0.0 && !_dragging && !_momentum) set_scrolling(false);
    }
}

void LobbySimulatorScroll::next() {
    const double target = scroll_horizontal() < max_horizontal() - NEXT_END_MARGIN ? scroll_horizontal() + scroll_step : 0.0;
    Tween* tw = tree()->create_tween(this);
    tw->tween_property(this, "scroll_horizontal", qMin(target, max_horizontal()), NEXT_TIME);
}
