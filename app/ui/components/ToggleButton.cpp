#include "app/ui/components/ToggleButton.h"

ToggleButton::ToggleButton(QQuickItem* parent) : BaseButton(parent) {
    toggle_mode = true;
    connect(this, &BaseButton::toggled, this, &ToggleButton::_apply_icon);
}

void ToggleButton::_ready() { _apply_icon(button_pressed()); }

void ToggleButton::_apply_icon(bool on) {
    const QUrl url = resource_url(on ? checked_icon : unchecked_icon);
    if (url == _icon_url) return;
    _icon_url = url;
    emit icon_changed();
}
