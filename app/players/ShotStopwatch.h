#pragma once
// Times a shot from the start of the scene (or the last Edit), leaving out
// the time spent paused. Driven by a millisecond clock the caller reads.
#include <QtGlobal>

class ShotStopwatch {
public:
    void start(qint64 now_msec);
    void pause(qint64 now_msec);
    void resume(qint64 now_msec);
    double elapsed(qint64 now_msec) const;
    bool is_running() const { return _running; }
    // When the reading last started again from 0 (for bounding a remote's claim).
    qint64 started_msec() const { return _zero_msec; }

private:
    qint64 _start_msec = 0;
    qint64 _zero_msec = 0;
    double _offset_sec = 0.0;
    bool _running = false;
};
