#include "app/globals/Services.h"
#include "app/globals/Globals.h"

Services* services_of(const SceneTree* tree) {
    Globals* g = globals_of(tree);
    return g ? g->services() : nullptr;
}

Services* services_of(const QQuickItem* item) {
    Globals* g = globals_of(item);
    return g ? g->services() : nullptr;
}
