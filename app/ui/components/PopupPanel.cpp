#include "app/ui/components/PopupPanel.h"
#include "app/ui/components/EscapeCloser.h"
#include <QMouseEvent>
#include <QTouchEvent>

PopupPanel::PopupPanel(QQuickItem* parent) : Node(parent) {
    setAcceptedMouseButtons(Qt::AllButtons);
    setAcceptTouchEvents(true);
    setVisible(false);
    set_process_input(true);
}

void PopupPanel::_input(const InputEvent& ev) {
    if (isVisible() && EscapeCloser::is_escape(ev)) hide_popup();
}

Node* PopupPanel::page() const { return parentItem() ? owning_node(parentItem()) : nullptr; }

void PopupPanel::_ready() {
    setVisible(false);
    if (Node* p = page()) {
        connect(p, &QQuickItem::widthChanged, this, &PopupPanel::cover_page);
        connect(p, &QQuickItem::heightChanged, this, &PopupPanel::cover_page);
    }
}

// A popup placed inside a part of the page still covers the whole page.
void PopupPanel::cover_page() {
    Node* p = page();
    if (!p || !isVisible()) return;
    setPosition(parentItem()->mapFromItem(p, QPointF(0, 0)));
    setSize(p->size());
}

void PopupPanel::popup_centered() {
    setVisible(true);
    cover_page();
}

void PopupPanel::hide_popup() {
    if (!isVisible()) return;
    setVisible(false);
    emit popup_hide();
}

void PopupPanel::outside_press(const QPointF& at) {
    if (!close_on_outside_press) return;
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
