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
        color: "#B3080A0D"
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
        color: "#1E2228"
        border.color: "#3A414B"
        border.width: 2

        Label {
            id: label
            objectName: "Label"
            anchors { left: parent.left; right: parent.right; top: parent.top; margins: 56 }
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            color: "#F4F1EA"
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
                    color: "#F4F1EA"
                    font.pixelSize: 32
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle { radius: 16; color: cancel.pressed ? "#4A525E" : "#343A43" }
                onReleased: root._on_cancel_button_up()
            }
            Button {
                id: ok
                objectName: "OkButton"
                width: 300; height: 88
                contentItem: Text {
                    text: "OK"
                    color: "#14171B"
                    font.pixelSize: 32
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle { radius: 16; color: ok.pressed ? "#D98A22" : "#F2A33A" }
                onReleased: root._on_ok_button_up()
            }
        }
    }
}
