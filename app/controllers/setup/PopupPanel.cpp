#include "app/controllers/setup/PopupPanel.h"
#include <QMouseEvent>
#include <QTouchEvent>

PopupPanel::PopupPanel(QQuickItem* parent) : Node(parent) {
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptTouchEvents(true);
    setVisible(false);
}

void PopupPanel::_ready() { setVisible(false); }

// A popup placed inside a part of the page still covers the whole page.
void PopupPanel::cover_page() {
    Node* page = parentItem() ? owning_node(parentItem()) : nullptr;
    if (!page || !parentItem()) return;
    setPosition(parentItem()->mapFromItem(page, QPointF(0, 0)));
    setSize(page->size());
}

void PopupPanel::popup_centered() {
    cover_page();
    setVisible(true);
}

void PopupPanel::hide_popup() {
    if (!isVisible()) return;
    setVisible(false);
    emit popup_hide();
}

void PopupPanel::outside_press(const QPointF& at) {
    if (!close_on_outside_press) return;
    QQuickItem* panel = get_node_or_null(QStringLiteral("Panel"));
    if (panel && panel->contains(panel->mapFromItem(this, at))) return;
    hide_popup();
}

void PopupPanel::mousePressEvent(QMouseEvent* e) {
    e->accept();
    outside_press(e->position());
}

void PopupPanel::touchEvent(QTouchEvent* e) {
    e->accept();
    if (e->type() == QEvent::TouchBegin && !e->points().isEmpty()) outside_press(e->points().first().position());
}

void PopupPanel::wheelEvent(QWheelEvent* e) { e->accept(); }
