#pragma once
#include "engine/Node.h"

// Timings and the per-run seed.
class Constants : public Node {
    Q_OBJECT
public:
    explicit Constants(QQuickItem* parent = nullptr);
    static constexpr double SCENE_CHANGE_TIME = 0.2;
    static constexpr int TOUCH_LATCH_TIMEOUT_MSEC = 400;
    // Unix time in ms (with fraction) plus the microsecond tick counter mod 1000.
    double SEED = 0.0;
};
