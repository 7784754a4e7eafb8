/*
 * Elapsed time is the seconds banked by each pause plus, while running, the time since the last
 * start or resume.
 */
#include "app/players/ShotStopwatch.h"

void ShotStopwatch::start(qint64 now_msec) {
    _offset_sec = 0.0;
    _start_msec = now_msec;
    _zero_msec = now_msec;
    _running = true;
}

void ShotStopwatch::pause(qint64 now_msec) {
    if (!_running) return;
    _offset_sec += (now_msec - _start_msec) / 1000.0;
    _running = false;
}

void ShotStopwatch::resume(qint64 now_msec) {
    // Restarting here would drop unbanked running time.
    if (_running) return;
    _start_msec = now_msec;
    _running = true;
}

double ShotStopwatch::elapsed(qint64 now_msec) const {
    return _offset_sec + (_running ? (now_msec - _start_msec) / 1000.0 : 0.0);
}
