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
        color: Theme.alert_back
        border.color: Theme.accent
        border.width: 2

        Rectangle {
            width: 10
            radius: 5
            color: Theme.accent
            anchors { left: parent.left; top: parent.top; bottom: parent.bottom; margins: 12 }
        }
    }

    Label {
        objectName: "Label"
        anchors { left: parent.left; right: close.left; verticalCenter: parent.verticalCenter; leftMargin: 40; rightMargin: 16 }
        color: Theme.text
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
            color: close.pressed ? Theme.accent : Theme.alert_close
            font.pixelSize: 28
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle { radius: 28; color: close.pressed ? Theme.press_highlight : "transparent" }
        onReleased: root._on_close_button_up()
    }
}
