import QtQuick
import QtQuick.Controls
import Velmo

IconButton {
    id: root
    width: 420
    height: 96
    fit_width: label.width
    fit_font: label.font
    readonly property bool reverse: theme_type_variation === "ButtonIconReverse"

    Rectangle {
        objectName: "Background"
        anchors.fill: parent
        radius: 16
        color: root.disabled ? Theme.accent
                             : root.reverse ? (root.down ? Theme.button : Theme.button_reverse)
                                            : (root.down ? Theme.accent_pressed : Theme.accent)
        border.width: root.reverse && !root.disabled ? 2 : 0
        border.color: Theme.border
    }

    Image {
        id: icon
        objectName: "Icon"
        source: root.icon_url
        visible: status === Image.Ready
        width: 56
        height: 56
        anchors { left: parent.left; leftMargin: 20; verticalCenter: parent.verticalCenter }
        fillMode: Image.PreserveAspectFit
    }

    Label {
        objectName: "Initial"
        visible: root.initial_visible
        text: root.initial
        color: root.initial_dimmed ? Theme.on_accent : Theme.text
        width: 56
        height: 56
        anchors.centerIn: icon
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: 30
        font.bold: true
        background: Rectangle { radius: 28; color: Theme.icon_button_back }
    }

    Label {
        id: label
        objectName: "Label"
        text: root.text
        color: root.reverse && !root.disabled ? Theme.text : Theme.on_accent
        font.pixelSize: 32
        font.weight: Font.DemiBold
        anchors { left: icon.right; right: parent.right; leftMargin: 20; rightMargin: 20; verticalCenter: parent.verticalCenter }
        elide: Text.ElideNone
        clip: true
    }
}
