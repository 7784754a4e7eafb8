/*
 * Turns mouse and touch events into one press and release sequence. press() sets _down, and
 * release() does nothing without it, so a refused press has no release signals. Toggle changes run
 * through set_button_pressed, which adds toggled to the silent setter.
 */
#include "app/ui/components/BaseButton.h"
#include "engine/Resources.h"
#include "engine/SceneTree.h"
#include <QTouchEvent>

BaseButton::BaseButton(QQuickItem* parent) : Node(parent) {
    setAcceptedMouseButtons(Qt::LeftButton);
    setAcceptTouchEvents(true);
}

void BaseButton::set_disabled(bool on) {
    if (_disabled == on) return;
    _disabled = on;
    // Disabling drops a held press, so the later release emits nothing.
    _down = _down && !on;
    emit state_changed();
}

void BaseButton::set_button_pressed(bool on) {
    if (_button_pressed == on) return;
    set_pressed_no_signal(on);
    emit toggled(on);
}

void BaseButton::set_pressed_no_signal(bool on) {
    if (_button_pressed == on) return;
    _button_pressed = on;
    emit state_changed();
}

QUrl BaseButton::resource_url(const QString& path) const {
    if (path.isEmpty() || !tree()) return {};
    Resources* res = tree()->resources();
    QUrl url = res->url(path);
    // Looks at the last path segment alone: "a.b/play" is retried as "a.b/play.png".
    if (url.isEmpty() && !path.section('/', -1).contains('.')) url = res->url(path + QStringLiteral(".png"));
    return url;
}

void BaseButton::press() {
    if (_disabled || !accepts_input()) return;
    _down = true;
    emit state_changed();
    emit button_down();
}

void BaseButton::release(bool inside) {
    if (!_down) return;
    _down = false;
    emit state_changed();
    // Checked again because input may have stopped counting since the press; _down is already
    // cleared.
    if (!accepts_input()) return;
    emit button_up();
    // Tested after button_up, so a handler that disables the button prevents the click.
    if (!inside || _disabled) return;
    // Toggles first, so handlers of pressed read the new state.
    if (toggle_mode) set_button_pressed(!_button_pressed);
    emit pressed();
}

void BaseButton::mousePressEvent(QMouseEvent* e) {
    if (_disabled) {
        e->ignore();
        return;
    }
    press();
    e->accept();
}

void BaseButton::mouseReleaseEvent(QMouseEvent* e) { release(contains(e->position())); }

// A lost grab ends the press without button_up or pressed.
void BaseButton::mouseUngrabEvent() {
    if (!_down) return;
    _down = false;
    emit state_changed();
}

void BaseButton::touchEvent(QTouchEvent* e) {
    if (e->points().isEmpty()) return;
    if (e->type() == QEvent::TouchBegin) {
        if (_disabled) {
            e->ignore();
            return;
        }
        press();
    } else if (e->type() == QEvent::TouchEnd) {
        release(contains(e->points().first().position()));
    }
    e->accept();
}

void BaseButton::touchUngrabEvent() { mouseUngrabEvent(); }
