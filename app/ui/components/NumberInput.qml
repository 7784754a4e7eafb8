pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmo

NumberInput {
    id: root
    width: 260
    height: 80

    component StepButton: Button {
        id: b
        property string label
        width: 120
        height: 96
        contentItem: Text {
            text: b.label
            color: Theme.text
            font.pixelSize: 48
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle { radius: 16; color: b.pressed ? Theme.button_pressed : Theme.button }
    }

    component DoneStep: Button {
        id: d
        width: 264
        height: 80
        contentItem: Text {
            text: "Done"
            color: Theme.on_accent
            font.pixelSize: 32
            font.bold: true
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle { radius: 16; color: d.pressed ? Theme.accent_pressed : Theme.accent }
    }

    NumberField {
        id: field
        objectName: "Text"
        anchors.fill: parent

        TextField {
            id: line
            objectName: "LineEdit"
            readOnly: !root.allow_text_entry
            activeFocusOnPress: root.allow_text_entry
            activeFocusOnTab: root.allow_text_entry
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Theme.text
            font.pixelSize: 34
            selectByMouse: !readOnly
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            // A steady caret: no blinking while the field shows a value.
            cursorDelegate: Rectangle { width: 2; color: Theme.accent; visible: line.activeFocus && !line.readOnly }
            background: Rectangle {
                radius: 14
                color: Theme.surface
                border.width: 2
                border.color: line.activeFocus ? Theme.accent : Theme.border
            }
        }
    }

    Button {
        objectName: "PopupTrigger"
        anchors.fill: parent
        visible: !root.allow_text_entry
        enabled: !root.allow_text_entry
        flat: true
        background: Item {}
        onReleased: root._on_popup_trigger_up()
    }

    Popup {
        id: stepper
        objectName: "StepperPopup"
        x: root.popup_position.x
        y: root.popup_position.y
        width: 300
        height: 330
        padding: 0
        closePolicy: Popup.CloseOnPressOutside | Popup.CloseOnEscape
        background: Rectangle { radius: 20; color: Theme.surface; border.color: Theme.border; border.width: 2 }

        contentItem: Item {
            objectName: "Container"
            Column {
                objectName: "VBoxContainer"
                anchors.centerIn: parent
                spacing: 18

                Label {
                    objectName: "ValueLabel"
                    text: root.value_text
                    width: 264
                    horizontalAlignment: Text.AlignHCenter
                    color: Theme.text
                    font.pixelSize: 48
                    font.bold: true
                }
                Row {
                    objectName: "ButtonsRow"
                    spacing: 24
                    StepButton { objectName: "DecrementButton"; label: "\u2212"; onReleased: root._on_decrement_button_up() }
                    StepButton { objectName: "IncrementButton"; label: "+"; onReleased: root._on_increment_button_up() }
                }
                DoneStep {
                    objectName: "DoneButton"
                    onReleased: root._on_done_button_up()
                }
            }
        }
    }

    Connections {
        target: root
        function onPopup_open_requested() { stepper.open() }
        function onPopup_close_requested() { stepper.close() }
    }
}
