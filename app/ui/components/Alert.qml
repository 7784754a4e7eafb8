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
        text: root.alert_text
        anchors { left: parent.left; right: close.left; verticalCenter: parent.verticalCenter; leftMargin: 40; rightMargin: 16 }
        color: Theme.text
        font.pixelSize: 28
        elide: Text.ElideRight
        maximumLineCount: 2
        wrapMode: Text.WordWrap
    }

    BaseButton {
        id: close
        objectName: "CloseButton"
        width: 56
        height: 56
        anchors { right: parent.right; verticalCenter: parent.verticalCenter; rightMargin: 12 }
        onButton_up: root._on_close_button_up()

        Rectangle {
            anchors.fill: parent
            radius: 28
            color: close.down ? Theme.press_highlight : Theme.transparent_black
            Text {
                anchors.fill: parent
                text: "\u2715"
                color: close.down ? Theme.accent : Theme.alert_close
                font.pixelSize: 28
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
            }
        }
    }
}
