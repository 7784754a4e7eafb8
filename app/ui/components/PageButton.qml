import QtQuick
import QtQuick.Controls
import Velmo

// The large button of every page: primary (accent) or plain, optionally
// marked as a destructive action.
BaseButton {
    id: button
    property string text
    property bool primary: false
    property bool danger: false
    property int font_size: Theme.font_button
    // The width the label needs on one line, for buttons sized to their text.
    readonly property real text_width: label.implicitWidth
    width: Theme.button_width
    height: Theme.button_height
    opacity: disabled ? 0.4 : 1.0

    Rectangle {
        anchors.fill: parent
        radius: Theme.radius_card
        color: button.primary ? (button.down ? Theme.accent_pressed : Theme.accent)
                              : (button.down ? Theme.button_pressed : Theme.button)
        border.width: button.danger ? 2 : 0
        border.color: Theme.danger_border

        Label {
            id: label
            anchors.centerIn: parent
            text: button.text
            color: button.primary ? Theme.on_accent : (button.danger ? Theme.danger_text : Theme.text)
            font.pixelSize: button.font_size
            font.bold: true
            font.letterSpacing: 1
        }
    }
}
