#include "app/ui/components/ListItems.h"
#include "engine/Node.h"

void free_list_items(QQuickItem* parent) {
    if (!parent) return;
    const auto old = parent->childItems();
    for (QQuickItem* c : old) {
        c->setParentItem(nullptr);
        if (auto* n = qobject_cast<Node*>(c)) n->queue_free();
        else c->deleteLater();
    }
}
