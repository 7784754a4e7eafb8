#include "app/ui/components/ScrollBarItem.h"
#include <QSGSimpleRectNode>

ScrollBarItem::ScrollBarItem(QQuickItem* parent) : QQuickItem(parent) {
    setFlag(ItemHasContents);
    setZ(10);
    setVisible(false);
}

QSGNode* ScrollBarItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*) {
    auto* node = static_cast<QSGSimpleRectNode*>(old);
    if (!node) node = new QSGSimpleRectNode(boundingRect(), QColor(0xF4, 0xF1, 0xEA, 110));
    node->setRect(boundingRect());
    return node;
}
