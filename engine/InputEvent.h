#pragma once
#include <QPointF>
#include <Qt>

// What the window delivers to nodes, in design coordinates (1920x1080).
// A mouse press counts as touch 0, so a desk machine works without a frame.
struct InputEvent {
    enum Type { ScreenTouch,
                ScreenDrag,
                Key };
    Type type = ScreenTouch;
    int index = 0;   // touch point index
    QPointF position;
    bool pressed = false;
    bool from_mouse = false;   // a mouse standing in for touch 0
    int key = 0;               // Qt::Key
    bool echo = false;         // key repeat
    bool is_action(const char* action) const;
};
