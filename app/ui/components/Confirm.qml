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
            text: root.confirm_text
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

            PageButton {
                objectName: "CancelButton"
                height: 88
                text: "Cancel"
                onButton_up: root._on_cancel_button_up()
            }
            PageButton {
                objectName: "OkButton"
                height: 88
                text: "OK"
                primary: true
                onButton_up: root._on_ok_button_up()
            }
        }
    }
}
