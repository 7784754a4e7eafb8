#pragma once
// A sideways list: one drag scrolls it sideways and the enclosing scroll
// container up and down at once, with momentum after the release. Presses
// and releases still reach the items; while a scroll runs the shared
// `scrolling` flag of Flags is set, so buttons ignore the release that ends it.
#include "app/ui/components/Scroll_Container.h"

class HorizontalScrollContainer : public Scroll_Container {
    Q_OBJECT
    QML_ELEMENT
public:
    explicit HorizontalScrollContainer(QQuickItem* parent = nullptr);
    static constexpr double VELOCITY_BLEND = 0.35;
    static constexpr double FRICTION = 0.90;      // per 1/60 s of momentum
    static constexpr double MIN_VELOCITY = 1.5;   // pixels per 1/60 s

    Scroll_Container* outer_scroller() const { return _outer; }
    bool is_dragging() const { return _dragging; }
    bool is_scrolling() const { return _scrolling; }
    QPointF velocity() const { return _velocity; }

    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

protected:
    bool pointer(Phase phase, const QPointF& m) override;

private:
    // Own content sideways, the outer container up and down.
    void drag_scroll(const QPointF& d);
    void set_scrolling(bool on);
    QPointer<Scroll_Container> _outer;
    bool _dragging = false;
    bool _scrolling = false;
    QPointF _velocity;
};
