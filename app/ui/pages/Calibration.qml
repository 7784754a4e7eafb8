import QtQuick
import QtQuick.Controls
import Velmo
import "../components" as C

CalibrationPage {
    id: root
    // The calibration service beside it under the root node is "Calibration".
    objectName: "CalibrationPage"
    width: 1920
    height: 1080

    Rectangle {
        objectName: "Background"
        anchors.fill: parent
        color: Theme.page_background

        Label {
            objectName: "Title"
            visible: root.model.controls_visible
            anchors { horizontalCenter: parent.horizontalCenter; bottom: description.top; bottomMargin: 28 }
            text: "Touch Frame Calibration"
            color: Theme.text
            font.pixelSize: Theme.font_title
            font.bold: true
        }

        Label {
            id: description
            objectName: "Description"
            visible: root.model.controls_visible
            width: 1100
            anchors { horizontalCenter: parent.horizontalCenter; verticalCenter: parent.verticalCenter; verticalCenterOffset: -40 }
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Shoot an arrow at each target as it appears, or press it and hold.\nThe point is taken when \"Point Complete\" shows; the next target follows."
            color: Theme.text_secondary
            font.pixelSize: Theme.font_body
            lineHeight: 1.2
        }

        Row {
            objectName: "Buttons"
            visible: root.model.controls_visible
            anchors { horizontalCenter: parent.horizontalCenter; top: description.bottom; topMargin: 64 }
            spacing: 32

            C.PageButton {
                objectName: "StartOver"
                height: 88
                text: "Start Over"
                onButton_up: root._on_start_over_button_up()
            }
            C.PageButton {
                objectName: "Skip"
                height: 88
                text: "Skip"
                primary: true
                visible: root.model.skip_visible
                onButton_up: root._on_skip_button_up()
            }
            C.PageButton {
                objectName: "Close"
                height: 88
                text: "Close"
                primary: true
                visible: root.model.close_visible
                onButton_up: root._on_close_button_up()
            }
        }
    }

    ConfirmSpawner {
        objectName: "ConfirmSpawner"
    }
}
