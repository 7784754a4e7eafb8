#include "app/ui/pages/RemoteLobbyPage.h"
