#pragma once
// A scroll container: its first child item is the content, moved by the
// scroll offsets and clipped to the container, so paths through it stay
// "Container/Content". The mouse wheel and a drag past a small distance
// scroll it; a drag takes the press from the child it started on.
// A nested container handles its own drags; the outer one leaves them alone.
#include "engine/Node.h"
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class ScrollBarItem;

class Scroll_Container : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool hide_bars READ hide_bars WRITE set_hide_bars NOTIFY hide_bars_changed)
    Q_PROPERTY(double scroll_horizontal READ scroll_horizontal WRITE set_scroll_horizontal NOTIFY scrolled)
    Q_PROPERTY(double scroll_vertical READ scroll_vertical WRITE set_scroll_vertical NOTIFY scrolled)
public:
    explicit Scroll_Container(QQuickItem* parent = nullptr);
    ~Scroll_Container() override;
    static constexpr double WHEEL_STEP = 90.0;

    bool hide_bars() const { return _hide_bars; }
    void set_hide_bars(bool on);

    QQuickItem* content() const;
    double scroll_horizontal() const { return _scroll.x(); }
    double scroll_vertical() const { return _scroll.y(); }
    void set_scroll_horizontal(double v);
    void set_scroll_vertical(double v);
    // Largest offsets: content size minus page size, never below 0.
    double max_horizontal() const;
    double max_vertical() const;

signals:
    void scroll_started();
    void scroll_ended();
    void scrolled();
    void hide_bars_changed();

protected:
    enum class Phase { Press,
                       Move,
                       Release };
    // One pointer step; `m` is a move's movement in this item's coordinates
    // (taken from scene positions, so it holds while the item itself moves).
    // True consumes the event.
    virtual bool pointer(Phase phase, const QPointF& m);

    bool childMouseEventFilter(QQuickItem* item, QEvent* event) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void itemChange(ItemChange change, const ItemChangeData& data) override;
    void geometryChange(const QRectF& now, const QRectF& old) override;

    void layout_content();
    // Scrolls by a movement d: a finger moving right or down moves the content with it.
    void scroll_by(const QPointF& d);
    // Asks the pointer's grab from the child the press started on.
    void take_grab() { _take_grab = true; }

private:
    bool route(QEvent* event, const QPointF& scene_pos, bool from_child);
    bool handled_by_nested(QQuickItem* item) const;
    void watch_content();
    void update_bars();
    bool _hide_bars = true;
    QPointF _scroll;
    QPointF _travel;
    QPointF _last_scene;
    bool _pressed = false;
    bool _dragging = false;
    bool _take_grab = false;
    bool _touch_active = false;
    QPointer<QQuickItem> _watched;
    ScrollBarItem* _hbar = nullptr;
    ScrollBarItem* _vbar = nullptr;
};
