/*
 * Processes input from construction on, so `active` alone decides whether Escape is reported.
 */
#include "app/ui/components/EscapeCloser.h"

EscapeCloser::EscapeCloser(QQuickItem* parent) : Node(parent) { set_process_input(true); }

void EscapeCloser::_input(const InputEvent& ev) {
    if (active && is_escape(ev)) emit escape_pressed();
}
