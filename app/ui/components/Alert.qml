import QtQuick
import QtQuick.Controls
import Velmo

Alert {
    id: root
    width: 1100
    height: 76

    Rectangle {
        objectName: "Strip"
        anchors.fill: parent
        radius: 14
        color: "#E6242A33"
        border.color: "#F2A33A"
        border.width: 2

        Rectangle {
            width: 10
            radius: 5
            color: "#F2A33A"
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom; margins: 12 }
        }
    }

    Label {
        objectName: "Label"
        anchors { left: parent.left; right: close.left; verticalCenter: parent.verticalCenter; leftMargin: 40; rightMargin: 16 }
        color: "#F4F1EA"
        font.pixelSize: 28
        elide: Text.ElideRight
        maximumLineCount: 2
        wrapMode: Text.WordWrap
    }

    Button {
        id: close
        objectName: "CloseButton"
        width: 56
        height: 56
        anchors { right: parent.right; verticalCenter: parent.verticalCenter; rightMargin: 12 }
        flat: true
        contentItem: Text {
            text: "\u2715"
            color: close.pressed ? "#F2A33A" : "#C9C4BA"
            font.pixelSize: 28
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle { radius: 28; color: close.pressed ? "#33FFFFFF" : "transparent" }
        onReleased: root._on_close_button_up()
    }
}
