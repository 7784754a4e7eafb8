#pragma once
#include "engine/Node.h"

// Placeholder until its service lands; not registered, so Main skips it.
class Database : public Node {
    Q_OBJECT
public:
    using Node::Node;
};
