#include "app/globals/Flags.h"
#include "engine/SceneRegistry.h"

VELMO_SCENE("app/globals/Flags", Flags);
