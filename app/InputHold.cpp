/*
 * Accepts pointer events over the area of its parent while visible, so items stacked below do not
 * get them; the size follows the parent's.
 */
#include "app/InputHold.h"
#include <QMouseEvent>
#include <QTouchEvent>

InputHold::InputHold(QQuickItem* window_content) : QQuickItem(window_content) {
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptTouchEvents(true);
    // Puts it above siblings with a lower z, whatever order they were added in.
    setZ(1e6);
    setVisible(false);
    auto fit = [this, window_content] { setSize(window_content->size()); };
    connect(window_content, &QQuickItem::widthChanged, this, fit);
    connect(window_content, &QQuickItem::heightChanged, this, fit);
    fit();
}

void InputHold::mousePressEvent(QMouseEvent* e) { e->accept(); }
void InputHold::touchEvent(QTouchEvent* e) { e->accept(); }
void InputHold::wheelEvent(QWheelEvent* e) { e->accept(); }
