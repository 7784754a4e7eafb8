/*
 * Counts timers down on each tick() from SceneTree::advance(). A Timer is ticked only while it is
 * registered, from entering its tree to leaving it.
 */
#include "engine/Timer.h"
#include "engine/SceneTree.h"
#include "engine/SceneTreeTimer.h"

bool SceneTreeTimer::tick(double delta) {
    if (_fired) return true;
    _left -= delta;
    // The tolerance absorbs rounding: taking 0.1 from 1.0 ten times leaves about 1e-16, which
    // would otherwise cost another frame.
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

void Timer::_enter_tree() {
    tree()->_register_timer(this, true);
    _last_msec = tree()->monotonic_msec();
}
void Timer::_exit_tree() { tree()->_register_timer(this, false); }
void Timer::_ready() {
    if (autostart) start();
}

void Timer::start(double seconds) {
    if (seconds > 0) wait_time = seconds;
    _left = wait_time;
    _running = true;
    if (tree()) _last_msec = tree()->monotonic_msec();
}

void Timer::stop() {
    _running = false;
    _left = 0;
}

void Timer::tick(double delta) {
    if (_monotonic && tree()) {
        // The mark moves on even while stopped or paused, so that time is not charged when
        // counting resumes.
        const qint64 now = tree()->monotonic_msec();
        delta = (now - _last_msec) / 1000.0;
        _last_msec = now;
    }
    if (!_running || _paused) return;
    if (_monotonic && !one_shot && wait_time > 0) {
        _left -= delta;
        // With a period of 0.1 s and 0.1 s left, a 0.35 s stall fires three times and leaves 0.05
        // s. _running is tested again because a handler may call stop().
        while (_running && _left <= 1e-9) {
            _left += wait_time;
            emit timeout();
        }
        return;
    }
    _left -= delta;
    if (_left > 1e-9) return;
    if (one_shot) {
        _running = false;
        _left = 0;
    } else _left += wait_time > 0 ? wait_time : delta;
    emit timeout();
}
