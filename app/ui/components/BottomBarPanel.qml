import QtQuick

import Velmo
// A result panel of the in-scene bars ("Hit" or "Miss"): slides in over the
// bar with the shot's result in its "Label".
Rectangle {
    id: panel
    property color accent: Theme.hit_accent
    property alias text: label.text
    // Right-hand panels read from their right edge.
    property bool mirrored: false
    width: 460
    height: 96
    radius: 6
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0.0; color: Qt.darker(panel.accent, 1.25) }
        GradientStop { position: 1.0; color: panel.accent }
    }
    border.color: Qt.lighter(panel.accent, 1.3)
    border.width: 2

    Text {
        id: label
        objectName: "Label"
        anchors.verticalCenter: parent.verticalCenter
        x: panel.mirrored ? panel.width - width - 40 : 40
        color: Theme.white
        font.family: "Display"
        font.bold: true
        font.pixelSize: 52
        font.capitalization: Font.AllUppercase
        style: Text.Raised
        styleColor: Theme.text_shadow
    }
}
