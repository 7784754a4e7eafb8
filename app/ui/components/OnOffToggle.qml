import QtQuick
import Velmo

// The on/off switch of the forms, sized for a finger: the knob slides to the
// accent side when on. `toggled(on)` comes from the user and from writes of
// button_pressed; set_pressed_no_signal changes it silently.
ToggleButton {
    id: toggle
    toggle_mode: true
    width: 128
    height: 68

    Rectangle {
        anchors.fill: parent
        radius: height / 2
        color: toggle.button_pressed ? Theme.accent : Theme.button
        Rectangle {
            width: parent.height - 12
            height: width
            radius: width / 2
            y: 6
            x: toggle.button_pressed ? parent.width - width - 6 : 6
            color: toggle.button_pressed ? Theme.on_accent : Theme.text_muted
        }
    }
}
