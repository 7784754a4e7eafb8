/*
 * Lays out and scrolls a row of columns by hand. reset() empties the strip and puts a wide spacer
 * first, append() places each further column after the rightmost child, and show_round() scrolls
 * past the spacer to the wanted columns. Nothing is stored here: each call finds its items again
 * from the owner, and the children's own positions tell where the next column goes.
 */
#include "app/ui/components/RoundStrip.h"
#include "app/ui/components/ListItems.h"
#include "app/ui/components/Scroll_Container.h"
#include "engine/Node.h"
#include "engine/SceneTree.h"
#include <QPointer>
#include <QQuickItem>
#include <algorithm>

Scroll_Container* RoundStrip::scroll_of(const Node* owner) { return owner->required<Scroll_Container>(QStringLiteral("Gradient/Scroll")); }

QQuickItem* RoundStrip::strip_of(const Node* owner) { return owner->required_node(QStringLiteral("Gradient/Scroll/Strip")); }

void RoundStrip::reset(const Node* owner, double spacer_height) {
    QQuickItem* strip = strip_of(owner);
    if (!strip) return;
    free_list_items(strip);
    // append() never lowers the strip's height, so the height left by earlier columns must be cut
    // back here.
    strip->setSize(QSizeF(0, spacer_height));
    auto* spacer = new QQuickItem();
    spacer->setObjectName(QStringLiteral("Spacer"));
    spacer->setSize(QSizeF(SPACER_WIDTH, spacer_height));
    append(owner, spacer);
}

// Laid out here rather than by a positioner, so the offsets hold before the
// first frame is drawn.
void RoundStrip::append(const Node* owner, QQuickItem* column) {
    QQuickItem* strip = strip_of(owner);
    if (!strip) return;
    double end = 0;
    for (QQuickItem* c : strip->childItems()) end = std::max(end, c->x() + c->width());
    column->setPosition(QPointF(end, 0));
    tree_add_child(strip, column);
    // Room after the last column, so the spacer can always be scrolled out of view.
    const Scroll_Container* scroll = scroll_of(owner);
    // With a view 1000 wide the strip is at least 1672 wide, so an offset of 672 can be reached
    // even with few columns.
    const double least = SPACER_WIDTH + (scroll ? scroll->width() : 0.0);
    strip->setSize(QSizeF(std::max(end + column->width(), least), std::max(strip->height(), column->height())));
}

double RoundStrip::offset_for_round(double scroll_step, int current_round) {
    // With a step of 100, rounds up to 5 give 672 and round 7 gives 672 + 2 * 100 = 872.
    return SPACER_WIDTH + scroll_step * std::max(current_round - 5, 0);
}

void RoundStrip::show_round(Node* owner, int current_round) {
    if (!owner->tree()) return;
    // The owner may be gone by the time the deferred call runs; the guard is then null and nothing
    // is scrolled.
    QPointer<Node> guard(owner);
    owner->tree()->call_deferred(owner, [guard, current_round] {
        Scroll_Container* scroll = guard ? scroll_of(guard) : nullptr;
        if (!scroll) return;
        set_scroll_x(guard, offset_for_round(scroll->property("scroll_step").toDouble(), current_round));
    });
}

void RoundStrip::set_scroll_x(const Node* owner, double x) {
    if (Scroll_Container* scroll = scroll_of(owner)) scroll->set_scroll_horizontal(x);
}
