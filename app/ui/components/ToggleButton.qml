import QtQuick
import Velmo

// The icon is drawn as it is in both states: no tint when on.
ToggleButton {
    id: root
    width: 72
    height: 72

    Rectangle {
        objectName: "Background"
        anchors.fill: parent
        radius: width / 2
        color: root.down ? Theme.press_highlight : "transparent"
    }

    Image {
        objectName: "Icon"
        anchors.fill: parent
        anchors.margins: 10
        source: root.icon_url
        fillMode: Image.PreserveAspectFit
        opacity: root.disabled ? 0.4 : 1.0
    }
}
