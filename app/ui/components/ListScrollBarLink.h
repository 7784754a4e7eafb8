#pragma once
// Lets a separate vertical scroll bar (a Qt Quick ScrollBar) stand in for a
// scroll container's own hidden one. Every frame it takes the list's extent
// and, unless the user holds the bar, its offset, as `size` and `position`
// for the bar to bind; `bar_moved` (the bar's own position changes) scrolls
// the list.
#include "engine/Node.h"
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include "app/ui/components/Scroll_Container.h"

class ListScrollBarLink : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Scroll_Container* list READ list WRITE set_list NOTIFY list_changed)
    Q_PROPERTY(double size READ size NOTIFY size_changed)
    Q_PROPERTY(double position READ position NOTIFY position_changed)
    // The bar is held by the left mouse button or a touch.
    Q_PROPERTY(bool dragging READ dragging WRITE set_dragging NOTIFY dragging_changed)
public:
    explicit ListScrollBarLink(QQuickItem* parent = nullptr);

    Scroll_Container* list() const { return _list; }
    void set_list(Scroll_Container* list);
    double size() const { return _size; }
    double position() const { return _position; }
    bool dragging() const { return _dragging; }
    void set_dragging(bool on);

    // Copies the list's state; run once a frame.
    void update();
    Q_INVOKABLE void bar_moved(double position);

    void _ready() override;
    void _process(double delta) override;

signals:
    void list_changed();
    void size_changed();
    void position_changed();
    void dragging_changed();

private:
    double extent() const;
    QPointer<Scroll_Container> _list;
    double _size = 1.0, _position = 0.0;
    bool _dragging = false;
    bool _copying = false;   // the bar is being set from the list
};
