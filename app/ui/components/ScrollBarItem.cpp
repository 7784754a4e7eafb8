/*
 * Paints a plain rectangle filling the item; its owner decides size, position and visibility.
 */
#include "app/ui/components/ScrollBarItem.h"
#include "app/ui/Theme.h"
#include <QSGSimpleRectNode>

ScrollBarItem::ScrollBarItem(QQuickItem* parent) : QQuickItem(parent) {
    // Without this flag Qt does not call updatePaintNode.
    setFlag(ItemHasContents);
    setZ(10);
    setVisible(false);
}

QSGNode* ScrollBarItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGSimpleRectNode*>(old);
    // Qt passes back the node returned last time, so one is made on the first paint and then
    // reused.
    if (!node) node = new QSGSimpleRectNode(boundingRect(), Theme::scroll_bar());
    node->setRect(boundingRect());
    return node;
}
