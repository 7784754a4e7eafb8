import QtQuick
import QtQuick.Controls
import Velmo

Confirm {
    id: root
    width: 1920
    height: 1080

    Rectangle {
        objectName: "Dim"
        anchors.fill: parent
        color: Theme.scrim
    }

    // Swallows every press so nothing below reacts while the question is open.
    MouseArea {
        anchors.fill: parent
        hoverEnabled: true
        onWheel: (wheel) => wheel.accepted = true
    }

    Rectangle {
        objectName: "Panel"
        width: 900
        height: Math.max(360, label.implicitHeight + 220)
        anchors.centerIn: parent
        radius: 24
        color: Theme.surface
        border.color: Theme.border
        border.width: 2

        Label {
            id: label
            objectName: "Label"
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 56 }
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: Theme.text
            font.pixelSize: 36
        }

        Row {
            objectName: "Buttons"
            anchors { bottom: parent.bottom; horizontalCenter: parent.horizontalCenter; bottomMargin: 44 }
            spacing: 32

            Button {
                id: cancel
                objectName: "CancelButton"
                width: 300; height: 88
                contentItem: Text {
                    text: "Cancel"
                    color: Theme.text
                    font.pixelSize: 32
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle { radius: 16; color: cancel.pressed ? Theme.button_pressed : Theme.button }
                onReleased: root._on_cancel_button_up()
            }
            Button {
                id: ok
                objectName: "OkButton"
                width: 300; height: 88
                contentItem: Text {
                    text: "OK"
                    color: Theme.on_accent
                    font.pixelSize: 32
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle { radius: 16; color: ok.pressed ? Theme.accent_pressed : Theme.accent }
                onReleased: root._on_ok_button_up()
            }
        }
    }
}
