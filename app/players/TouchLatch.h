#pragma once
// Lets one touch through per arrow impact. One arrow can make the frame
// report several contacts, and a release can be lost, so the latch closes on
// a press and opens on the release of that contact, or by itself once it has
// been closed for the timeout.
#include <QtGlobal>

class TouchLatch {
public:
    // Whether a press of `index` at `now_msec` passes; a press that passes
    // closes the latch on it.
    bool press(int index, qint64 now_msec, int timeout_msec);
    void release(int index);

    bool is_closed() const { return _touch_index >= 0; }
    int touch_index() const { return _touch_index; }
    qint64 touch_index_msec() const { return _touch_index_msec; }

private:
    int _touch_index = -1;
    qint64 _touch_index_msec = 0;
};
