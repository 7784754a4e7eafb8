#pragma once
#include "engine/Node.h"

// Placeholder until the calibration service lands; not registered, so Main skips it.
class Calibration : public Node {
    Q_OBJECT
public:
    using Node::Node;
    bool calibrated = false;
};
