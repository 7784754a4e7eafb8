import QtQuick

// The text of a hit or miss mark: a panel inside the clipping mask that the
// mark's wipe opens. The mark sizes and places all three.
Item {
    objectName: "WipeMask"
    clip: true
    property color accent: "#EF6020"

    Rectangle {
        objectName: "TextPanel"
        radius: 10
        color: "#E6121619"
        border.color: parent.accent
        border.width: 3

        Text {
            objectName: "Label"
            color: "#FFFFFF"
            font.family: "Display"
            font.bold: true
            font.pixelSize: 44
            font.capitalization: Font.AllUppercase
            font.letterSpacing: 1
        }
    }
}
