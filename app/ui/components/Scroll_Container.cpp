/*
 * Scrolls one content item inside a clipped frame by moving it to the negative of the offset.
 * Mouse and touch events, whether sent here or caught on their way to a child, meet in route,
 * which turns them into press, move and release for pointer. Once a press has travelled far enough
 * it becomes a drag, and the container takes the grab from the child. Offset changes end in
 * layout_content, which clamps, moves the content and updates the bars.
 */
#include "app/ui/components/Scroll_Container.h"
#include "app/ui/components/ScrollBarItem.h"
#include "engine/SceneRegistry.h"
#include <QGuiApplication>
#include <QStyleHints>
#include <QTouchEvent>

VELMO_SCENE("app/ui/components/Scroll_Container", Scroll_Container);

Scroll_Container::Scroll_Container(QQuickItem* parent) : Node(parent) {
    _hbar = new ScrollBarItem(this);
    _vbar = new ScrollBarItem(this);
    setClip(true);
    // Lets childMouseEventFilter see events bound for children, so a drag can begin on top of a
    // button.
    setFiltersChildMouseEvents(true);
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
}

Scroll_Container::~Scroll_Container() = default;

void Scroll_Container::set_hide_bars(bool on) {
    if (_hide_bars == on) return;
    _hide_bars = on;
    update_bars();
    emit hide_bars_changed();
}

QQuickItem* Scroll_Container::content() const {
    // The bars are children too and must be skipped. The first other child is the content; further
    // ones are not scrolled.
    for (QQuickItem* c : childItems())
        if (!qobject_cast<ScrollBarItem*>(c)) return c;
    return nullptr;
}

double Scroll_Container::max_horizontal() const {
    QQuickItem* c = content();
    // Content 500 wide in a frame of 300 can scroll by 200; content that fits, or none, gives 0.
    return c ? qMax(0.0, c->width() - width()) : 0.0;
}

double Scroll_Container::max_vertical() const {
    QQuickItem* c = content();
    return c ? qMax(0.0, c->height() - height()) : 0.0;
}

void Scroll_Container::set_scroll_horizontal(double v) {
    _scroll.setX(qBound(0.0, v, max_horizontal()));
    layout_content();
}

void Scroll_Container::set_scroll_vertical(double v) {
    _scroll.setY(qBound(0.0, v, max_vertical()));
    layout_content();
}

void Scroll_Container::scroll_by(const QPointF& d) {
    // The offset runs against the pointer: a drag of 10 to the left has d.x() = -10 and raises the
    // offset by 10.
    if (max_horizontal() > 0) _scroll.setX(qBound(0.0, _scroll.x() - d.x(), max_horizontal()));
    if (max_vertical() > 0) _scroll.setY(qBound(0.0, _scroll.y() - d.y(), max_vertical()));
    layout_content();
}

void Scroll_Container::layout_content() {
    // Clamped again because the content or the frame may have changed size: an offset of 200 falls
    // to 150 if only 150 is left to scroll.
    _scroll = QPointF(qBound(0.0, _scroll.x(), max_horizontal()), qBound(0.0, _scroll.y(), max_vertical()));
    QQuickItem* c = content();
    // The check keeps scrolled for real moves, so a resize that shifts nothing stays silent.
    if (c && c->position() != -_scroll) {
        c->setPosition(-_scroll);
        emit scrolled();
    }
    update_bars();
}

void Scroll_Container::update_bars() {
    if (!_hbar || !_vbar) return;   // still being made
    QQuickItem* c = content();
    const double t = ScrollBarItem::THICKNESS;
    const bool h = !_hide_bars && c && max_horizontal() > 0;
    const bool v = !_hide_bars && c && max_vertical() > 0;
    _hbar->setVisible(h);
    _vbar->setVisible(v);
    if (h) {
        // The bar's share of the frame equals the frame's share of the content: 300 of 1200 gives
        // a bar of 75. Content of 3000 would give 30, which is raised to the minimum of 40.
        const double len = qMax(ScrollBarItem::MIN_LENGTH, width() * width() / c->width());
        _hbar->setSize({len, t});
        // Spreads the offset over the room the bar leaves: with a bar of 75 in 300, half the
        // scroll range puts it at 112.5. The divisor is above zero whenever h is true.
        _hbar->setPosition({(width() - len) * _scroll.x() / max_horizontal(), height() - t});
        _hbar->update();
    }
    if (v) {
        const double len = qMax(ScrollBarItem::MIN_LENGTH, height() * height() / c->height());
        _vbar->setSize({t, len});
        _vbar->setPosition({width() - t, (height() - len) * _scroll.y() / max_vertical()});
        _vbar->update();
    }
}

void Scroll_Container::watch_content() {
    QQuickItem* c = content();
    if (c == _watched) return;
    // Drops the old item's connections first, or its size changes would go on triggering the
    // layout.
    if (_watched) disconnect(_watched, nullptr, this, nullptr);
    _watched = c;
    if (c) {
        connect(c, &QQuickItem::widthChanged, this, &Scroll_Container::layout_content);
        connect(c, &QQuickItem::heightChanged, this, &Scroll_Container::layout_content);
    }
    layout_content();
}

void Scroll_Container::itemChange(ItemChange change, const ItemChangeData& data) {
    Node::itemChange(change, data);
    if (change == ItemChildAddedChange || change == ItemChildRemovedChange) watch_content();
}

void Scroll_Container::geometryChange(const QRectF& now, const QRectF& old) {
    Node::geometryChange(now, old);
    layout_content();
}

// Returns whether the event is used up. A press is not, so the child below still receives it and
// can be clicked.
bool Scroll_Container::pointer(Phase phase, const QPointF& m) {
    switch (phase) {
    case Phase::Press:
        _pressed = true;
        _dragging = false;
        _travel = {};
        return false;
    case Phase::Move: {
        if (!_pressed) return false;
        _travel += m;
        if (!_dragging) {
            const bool room = max_horizontal() > 0 || max_vertical() > 0;
            // Short travel stays with the child, as does all movement when there is nothing to
            // scroll. The distance is summed since the press, so a slow drag passes the limit too.
            if (!room || _travel.manhattanLength() < QGuiApplication::styleHints()->startDragDistance()) return false;
            _dragging = true;
            take_grab();
            emit scroll_started();
        }
        // Scrolls by this event's move alone; the earlier travel that led up to the limit is not
        // made up for.
        scroll_by(m);
        return true;
    }
    case Phase::Release:
        _pressed = false;
        // No drag took place, so the release goes on to the child and completes its click.
        if (!_dragging) return false;
        _dragging = false;
        emit scroll_ended();
        return true;
    }
    return false;
}

// Events meant for an item inside a nested container are that container's.
bool Scroll_Container::handled_by_nested(QQuickItem* item) const {
    for (QQuickItem* p = item; p && p != this; p = p->parentItem())
        if (qobject_cast<Scroll_Container*>(p)) return true;
    return false;
}

// The numbers are cast to Phase in route and must match its order. A cancelled touch counts as a
// release, so a drag cannot stay open.
static bool phase_of(QEvent::Type t, int& phase) {
    switch (t) {
    case QEvent::MouseButtonPress:
    case QEvent::TouchBegin: phase = 0; return true;
    case QEvent::MouseMove:
    case QEvent::TouchUpdate: phase = 1; return true;
    case QEvent::MouseButtonRelease:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel: phase = 2; return true;
    default: return false;
    }
}

bool Scroll_Container::route(QEvent* event, const QPointF& scene_pos, bool from_child) {
    int phase = 0;
    if (!phase_of(event->type(), phase)) return false;
    const bool touch = event->type() == QEvent::TouchBegin || event->type() == QEvent::TouchUpdate || event->type() == QEvent::TouchEnd || event->type() == QEvent::TouchCancel;
    // Stays set from the first touch until its end or cancel.
    if (touch) _touch_active = phase != 2;
    else if (_touch_active) return false;   // mouse events made up from the touch already handled
    // button() names the button that caused a press or release. A move has none, so the next check
    // looks at the buttons held down instead.
    if (!touch && phase != 1 && static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) return false;
    if (!touch && phase == 1 && !(static_cast<QMouseEvent*>(event)->buttons() & Qt::LeftButton)) return false;
    _take_grab = false;
    // Both points are mapped before subtracting, which gives the move in the container's own
    // units: in a scene scaled by 2, a move of 20 on the scene is 10 here.
    const QPointF m = phase == 1 ? mapFromScene(scene_pos) - mapFromScene(_last_scene) : QPointF();
    _last_scene = scene_pos;
    const bool consumed = pointer(Phase(phase), m);
    // A child that accepted the press holds the grab. Taking it over sends the later moves and the
    // release to this container.
    if (_take_grab && from_child) {
        auto* pe = static_cast<QPointerEvent*>(event);
        if (!pe->points().isEmpty()) pe->setExclusiveGrabber(pe->points().first(), this);
    }
    _take_grab = false;
    return consumed;
}

bool Scroll_Container::childMouseEventFilter(QQuickItem* item, QEvent* event) {
    if (handled_by_nested(item)) return false;
    auto* pe = dynamic_cast<QPointerEvent*>(event);
    // Wheel events are pointer events as well, but they belong to wheelEvent.
    if (!pe || pe->points().isEmpty() || event->type() == QEvent::Wheel) return false;
    return route(event, pe->points().first().scenePosition(), true);
}

void Scroll_Container::mousePressEvent(QMouseEvent* e) {
    route(e, e->scenePosition(), false);
    e->accept();   // keeps the moves coming to this container
}

void Scroll_Container::mouseMoveEvent(QMouseEvent* e) { route(e, e->scenePosition(), false); }
void Scroll_Container::mouseReleaseEvent(QMouseEvent* e) { route(e, e->scenePosition(), false); }

void Scroll_Container::mouseUngrabEvent() {
    if (_touch_active) return;
    // After losing the grab no release will arrive, so the press is ended here and scroll_ended
    // still follows a started drag. Touches end through their own events.
    if (_pressed) pointer(Phase::Release, {});
}

void Scroll_Container::touchEvent(QTouchEvent* e) {
    if (e->points().isEmpty()) return;
    route(e, e->points().first().scenePosition(), false);
    e->accept();
}

void Scroll_Container::wheelEvent(QWheelEvent* e) {
    // Qt reports 120 for one notch of a common wheel, so a notch upwards gives 1 and lowers the
    // offset by one WHEEL_STEP.
    const double steps = e->angleDelta().y() / 120.0;
    const QPointF before = _scroll;
    // The wheel scrolls sideways only when there is no vertical room.
    if (max_vertical() > 0) set_scroll_vertical(_scroll.y() - steps * WHEEL_STEP);
    else set_scroll_horizontal(_scroll.x() - steps * WHEEL_STEP);
    // At the end of the range the offset does not change, and the ignored event can pass on to an
    // outer container.
    e->setAccepted(_scroll != before);
}
