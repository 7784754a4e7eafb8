#pragma once
// What every button of the program shares: press and release from mouse or
// touch, the disabled state, and an optional toggle state. Signals:
// button_down on press, button_up on release, pressed on a release over the
// button, toggled(bool) when a toggle button changes by the user or by
// set_button_pressed.
#include "engine/Node.h"
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class BaseButton : public Node {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool disabled READ disabled WRITE set_disabled NOTIFY state_changed)
    Q_PROPERTY(bool toggle_mode MEMBER toggle_mode)
    Q_PROPERTY(bool button_pressed READ button_pressed WRITE set_button_pressed NOTIFY state_changed)
    Q_PROPERTY(bool down READ down NOTIFY state_changed)
public:
    explicit BaseButton(QQuickItem* parent = nullptr);

    bool disabled() const { return _disabled; }
    void set_disabled(bool on);
    bool toggle_mode = false;
    bool button_pressed() const { return _button_pressed; }
    void set_button_pressed(bool on);
    // Changes the toggle state without `toggled`.
    Q_INVOKABLE void set_pressed_no_signal(bool on);
    bool down() const { return _down; }

    // The URL of an image in the resources; ".png" is tried for a path without extension.
    QUrl resource_url(const QString& path) const;

signals:
    void button_down();
    void button_up();
    void pressed();
    void toggled(bool on);
    void state_changed();

protected:
    // Whether input counts at the moment (a list scroll may swallow it).
    virtual bool accepts_input() const { return true; }

    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseUngrabEvent() override;
    void touchEvent(QTouchEvent* e) override;
    void touchUngrabEvent() override;

private:
    void press();
    void release(bool inside);
    bool _disabled = false;
    bool _button_pressed = false;
    bool _down = false;
};
