import QtQuick
import QtQuick.Controls
import Velmo

// The label in front of every settings field.
Label {
    width: 560
    height: 80
    verticalAlignment: Text.AlignVCenter
    color: Theme.text
    font.pixelSize: Theme.font_body
}
