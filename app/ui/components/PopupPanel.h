#pragma once
// A panel that pops up over its page: hidden until popup_centered, then it
// covers the nearest node at or above its parent, dims it, keeps presses
// from reaching it and shows its `panel` in the middle. popup_hide is
// emitted whenever it hides, for whatever reason.
#include "engine/Node.h"
#include <QtQml/qqmlregistration.h>

class PopupPanel : public Node {
    Q_OBJECT
    QML_ELEMENT
    // A press outside "Panel" closes it.
    Q_PROPERTY(bool close_on_outside_press MEMBER close_on_outside_press)
    // The panel proper; presses on it stay inside.
    Q_PROPERTY(QQuickItem* panel MEMBER panel)
public:
    explicit PopupPanel(QQuickItem* parent = nullptr);
    bool close_on_outside_press = false;
    QQuickItem* panel = nullptr;

    bool is_open() const { return isVisible(); }
    Q_INVOKABLE void popup_centered();
    Q_INVOKABLE void hide_popup();

    void _ready() override;
    // Escape closes it, as a press outside would.
    void _input(const InputEvent& ev) override;

signals:
    void popup_hide();

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void touchEvent(QTouchEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;

private:
    Node* page() const;
    void cover_page();
    void outside_press(const QPointF& at);
};
