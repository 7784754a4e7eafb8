/*
 * True only for the first press of F11 asked about as "toggle_fullscreen".
 */
#include "engine/InputEvent.h"
#include <QByteArray>

bool InputEvent::is_action(const char* action) const {
    if (type != Key || !pressed) return false;
    if (qstrcmp(action, "toggle_fullscreen") == 0) return key == Qt::Key_F11 && !echo;
    return false;
}
