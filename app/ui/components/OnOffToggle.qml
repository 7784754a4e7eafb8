import QtQuick
import Velmo

// A sliding on/off switch on ToggleButton: `button_pressed` is the state,
// `toggled(on)` the user's change.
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
