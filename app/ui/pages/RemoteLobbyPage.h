#pragma once
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

// The remote's start page. Finding simulators and downloading their packs
// is not built yet: the page shows its title only.
class RemoteLobbyPage : public Node {
    Q_OBJECT
    QML_ELEMENT
public:
    using Node::Node;
};
