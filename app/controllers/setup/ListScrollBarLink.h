#pragma once
// Lets a separate vertical scroll bar (a Qt Quick ScrollBar) stand in for a
// scroll container's own hidden one: on every update the bar takes the
// list's extent and, unless the user holds it, its offset; moving the bar
// scrolls the list.
#include <QObject>
#include <QPointer>

class QQuickItem;
class Scroll_Container;

class ListScrollBarLink : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    void attach(Scroll_Container* list, QQuickItem* bar);
    // Copies the list's state into the bar; run once a frame.
    void update();
    // The bar is held by the left mouse button or a touch.
    bool dragging() const;

private slots:
    void on_bar_moved();

private:
    double extent() const;
    QPointer<Scroll_Container> _list;
    QPointer<QQuickItem> _bar;
    bool _copying = false;   // the bar is being set from the list
};
