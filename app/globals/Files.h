#pragma once
#include "engine/Node.h"

// Placeholder until the files service lands; not registered, so Main skips it.
class Files : public Node {
    Q_OBJECT
public:
    using Node::Node;
    void read_auth_user() {}
};
