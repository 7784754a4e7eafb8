#pragma once
// What the network service asks of its HTTP file server child (the file
// server with the live screenshot). The server registers its subclass under
// the scene path SCENE_PATH; without one the service simply serves nothing.
#include "engine/Node.h"

class FileServer : public Node {
    Q_OBJECT
public:
    static constexpr const char* SCENE_PATH = "app/globals/network/NetworkHttpServer";
    using Node::Node;
    // Starts or restarts serving on the port (the simulator only).
    virtual void start(int port) = 0;
    virtual void stop() = 0;
    // Paused while any remote is connected.
    virtual void set_screenshot_paused(bool paused) = 0;
};
