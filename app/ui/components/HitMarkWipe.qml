import QtQuick

import Velmo
// The text of a hit or miss mark: a panel inside the clipping mask that the
// mark's wipe opens. The mark sizes and places all three.
Item {
    objectName: "WipeMask"
    clip: true
    property color accent: Theme.hit_accent

    Rectangle {
        objectName: "TextPanel"
        radius: 10
        color: Theme.wipe_back
        border.color: parent.accent
        border.width: 3

        Text {
            objectName: "Label"
            color: Theme.white
            font.family: "Display"
            font.bold: true
            font.pixelSize: 44
            font.capitalization: Font.AllUppercase
            font.letterSpacing: 1
        }
    }
}
