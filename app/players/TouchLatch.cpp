/*
 * One held contact index decides whether a press passes; -1 means open.
 */
#include "app/players/TouchLatch.h"
#include <QDebug>

bool TouchLatch::press(int index, qint64 now_msec, int timeout_msec) {
    if (is_closed()) {
        // With a timeout of 500, a press 499 ms after the held one is dropped.
        if (now_msec - _touch_index_msec < timeout_msec) return false;
        qWarning().noquote() << QStringLiteral("[Touch] Latch expired without release (index=%1) - lost release event.").arg(_touch_index);
    }
    _touch_index = index;
    _touch_index_msec = now_msec;
    return true;
}

void TouchLatch::release(int index) {
    if (index != _touch_index) return;
    _touch_index = -1;
    _touch_index_msec = 0;
}
