import QtQuick
import QtQuick.Controls
import Velmo
import "../components" as C

CalibrationTestPage {
    id: root
    width: 1920
    height: 1080

    Rectangle {
        objectName: "Background"
        anchors.fill: parent
        color: Theme.page_background

        Label {
            objectName: "Title"
            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 64 }
            text: "Calibration Test"
            color: Theme.text
            font.pixelSize: Theme.font_display
            font.bold: true
        }

        Label {
            objectName: "Description"
            anchors { horizontalCenter: parent.horizontalCenter; top: parent.top; topMargin: 148 }
            text: "Shoot or press anywhere: the mark shows where the touch lands."
            color: Theme.text_secondary
            font.pixelSize: Theme.font_caption
        }
    }

    C.PageButton {
        objectName: "Close"
        height: 88
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 64 }
        text: "Close"
        primary: true
        onButton_up: root._on_close_button_up()
    }
}
