#include "engine/Timer.h"
#include "engine/SceneTree.h"
#include "engine/SceneTreeTimer.h"

bool SceneTreeTimer::tick(double delta) {
    if (_fired) return true;
    _left -= delta;
    if (_left > 1e-9) return false;
    _left = 0;
    _fired = true;
    emit timeout();
    return true;
}

Timer::Timer(QQuickItem* parent) : Node(parent) {}

Timer::~Timer() {
    if (tree()) tree()->_register_timer(this, false);
}

void Timer::_enter_tree() { tree()->_register_timer(this, true); }
void Timer::_exit_tree() { tree()->_register_timer(this, false); }
void Timer::_ready() {
    if (autostart) start();
}

void Timer::start(double seconds) {
    if (seconds > 0) wait_time = seconds;
    _left = wait_time;
    _running = true;
}

void Timer::stop() {
    _running = false;
    _left = 0;
}

void Timer::tick(double delta) {
    if (!_running || _paused) return;
    _left -= delta;
    if (_left > 1e-9) return;
    if (one_shot) {
        _running = false;
        _left = 0;
    } else _left += wait_time > 0 ? wait_time : delta;
    emit timeout();
}
