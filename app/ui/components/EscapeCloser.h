#pragma once
// Escape closes what is open on top: a confirmation (as its Cancel), a
// picker or a popup. Nodes with their own class ask `is_escape` in their
// `_input`; a layout without one (a drop-down) places an EscapeCloser,
// which raises `escape_pressed` while `active`.
#include "engine/InputEvent.h"
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class EscapeCloser : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active MEMBER active)
public:
    explicit EscapeCloser(QQuickItem* parent = nullptr);
    bool active = false;

    // A press of Escape, not its key repeat.
    static bool is_escape(const InputEvent& ev) { return ev.type == InputEvent::Key && ev.pressed && !ev.echo && ev.key == Qt::Key_Escape; }

    void _input(const InputEvent& ev) override;

signals:
    void escape_pressed();
};
