import QtQuick
import QtQuick.Controls
import Velmo

// The one-line text field of the forms.
TextField {
    id: line
    width: Theme.account_form_width
    height: 80
    color: Theme.text
    placeholderTextColor: Theme.text_muted
    font.pixelSize: Theme.font_body
    leftPadding: Theme.spacing
    rightPadding: Theme.spacing
    background: Rectangle {
        radius: Theme.radius_button
        color: Theme.surface
        border.width: 2
        border.color: line.activeFocus ? Theme.accent : Theme.border
    }
}
