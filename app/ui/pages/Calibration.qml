import QtQuick
import QtQuick.Controls
import Velmo

CalibrationPage {
    id: root
    // The calibration service beside it under the root node is "Calibration".
    objectName: "CalibrationPage"
    width: 1920
    height: 1080

    component PageButton: Button {
        id: button
        property bool primary: false
        width: 300
        height: 88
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
        objectName: "Background"
        anchors.fill: parent
        color: Theme.page_background

        Label {
            objectName: "Title"
            anchors { horizontalCenter: parent.horizontalCenter; bottom: description.top; bottomMargin: 28 }
            text: "Touch Frame Calibration"
            color: Theme.text
            font.pixelSize: 64
            font.bold: true
        }

        Label {
            id: description
            objectName: "Description"
            width: 1100
            anchors { horizontalCenter: parent.horizontalCenter; verticalCenter: parent.verticalCenter; verticalCenterOffset: -40 }
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "Shoot an arrow at each target as it appears, or press it and hold.\nThe point is taken when \"Point Complete\" shows; the next target follows."
            color: Theme.text_secondary
            font.pixelSize: 32
            lineHeight: 1.2
        }

        Row {
            objectName: "Buttons"
            anchors { horizontalCenter: parent.horizontalCenter; top: description.bottom; topMargin: 64 }
            spacing: 32

            PageButton {
                objectName: "StartOver"
                text: "Start Over"
                onReleased: root._on_start_over_button_up()
            }
            PageButton {
                objectName: "Skip"
                text: "Skip"
                primary: true
                onReleased: root._on_skip_button_up()
            }
            PageButton {
                objectName: "Close"
                text: "Close"
                primary: true
                visible: false
                onReleased: root._on_close_button_up()
            }
        }
    }

    ConfirmSpawner {
        objectName: "ConfirmSpawner"
    }
}
