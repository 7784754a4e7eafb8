import QtQuick
import QtQuick.Controls
import Velmo

QuickShootSelect {
    id: root
    width: 1920
    height: 1080

    component PanelButton: Button {
        id: button
        property bool primary: false
        width: 300
        height: 88
        opacity: enabled ? 1.0 : 0.45
        contentItem: Text {
            text: button.text
            color: button.primary ? Theme.on_accent : Theme.text
            font.pixelSize: 32
            font.bold: button.primary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 16
            color: button.primary ? (button.pressed ? Theme.accent_pressed : Theme.accent) : (button.pressed ? Theme.button_pressed : Theme.button)
        }
    }

    Rectangle {
        objectName: "Dim"
        anchors.fill: parent
        color: Theme.scrim
    }

    Rectangle {
        objectName: "Panel"
        width: 1240
        height: 840
        anchors.centerIn: parent
        radius: 28
        color: Theme.surface
        border.color: Theme.border
        border.width: 2

        Label {
            id: title
            objectName: "Title"
            anchors { left: parent.left; top: parent.top; leftMargin: 48; topMargin: 40 }
            text: "Quick Shoot"
            color: Theme.text
            font.pixelSize: 52
            font.bold: true
        }

        Label {
            id: hint
            objectName: "Hint"
            anchors { left: title.left; top: title.bottom; topMargin: 6 }
            text: "Tap the shooters who take part, then press Start."
            color: Theme.text_muted
            font.pixelSize: 28
        }

        Scroll_Container {
            objectName: "Scroll"
            anchors { left: parent.left; right: parent.right; top: hint.bottom; bottom: buttons.top
                      leftMargin: 48; rightMargin: 48; topMargin: 32; bottomMargin: 32 }

            Grid {
                objectName: "Grid"
                property real cell_width: (width - 2 * spacing) / 3
                width: parent.width
                columns: 3
                spacing: 22
            }
        }

        Row {
            id: buttons
            objectName: "Buttons"
            anchors { right: parent.right; bottom: parent.bottom; rightMargin: 48; bottomMargin: 40 }
            spacing: 28

            PanelButton {
                objectName: "CancelButton"
                text: "Cancel"
            }
            PanelButton {
                objectName: "StartButton"
                text: "Start"
                primary: true
            }
        }
    }
}
