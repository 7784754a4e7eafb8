#pragma once
// The lobby's row of simulator cards: dragged sideways with momentum, no
// scroll bars. A drag begins once the finger has moved past the platform's
// drag distance, so a tap that does not move the row still selects its card;
// from then on the shared `scrolling` flag of Flags is set until the row has
// come to rest and END_DELAY has passed, so the release that ends a drag is
// never taken for a tap. The glide is integrated over each frame's time, so
// it covers the same distance at any frame rate.
#include "app/ui/components/Scroll_Container.h"

class LobbySimulatorScroll : public Scroll_Container {
    Q_OBJECT
    QML_ELEMENT
    // How far "Next" moves the row.
    Q_PROPERTY(double scroll_step MEMBER scroll_step)
public:
    explicit LobbySimulatorScroll(QQuickItem* parent = nullptr);
    static constexpr double VELOCITY_BLEND = 0.35;
    static constexpr double FRICTION = 0.90;      // per 1/60 s
    static constexpr double MIN_VELOCITY = 1.5;   // pixels per 1/60 s
    static constexpr double END_DELAY = 0.15;
    static constexpr double NEXT_TIME = 0.25;
    static constexpr double NEXT_END_MARGIN = 25.0;

    double scroll_step = 360.0;

    bool is_dragging() const { return _dragging; }
    bool has_momentum() const { return _momentum; }
    bool is_scrolling() const { return _scrolling; }
    QPointF velocity() const { return _velocity; }
    // Starts the glide with a velocity, as a release does.
    void fling(const QPointF& velocity);
    // On by one step, or back to the first card from the end.
    void next();

    void _enter_tree() override;
    void _exit_tree() override;
    void _process(double delta) override;

protected:
    bool pointer(Phase phase, const QPointF& m) override;

private:
    void set_scrolling(bool on);
    void move_by(double dx);
    void end_soon();
    bool _pressed = false;
    bool _dragging = false;
    bool _momentum = false;
    bool _scrolling = false;
    double _end_left = 0.0;
    QPointF _travel;
    QPointF _velocity;
};
