pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmo
import "." as C

QuickShootSelect {
    id: root
    width: 1920
    height: 1080
    panel: panelBox

    Rectangle {
        objectName: "Dim"
        anchors.fill: parent
        color: Theme.scrim
    }

    Rectangle {
        id: panelBox
        objectName: "Panel"
        width: 1240
        height: 840
        anchors.centerIn: parent
        radius: 28
        color: Theme.surface
        border.color: Theme.border
        border.width: 2

        Label {
            id: title
            objectName: "Title"
            anchors { left: parent.left; top: parent.top; leftMargin: 48; topMargin: 40 }
            text: "Quick Shoot"
            color: Theme.text
            font.pixelSize: 52
            font.bold: true
        }

        Label {
            id: hint
            objectName: "Hint"
            anchors { left: title.left; top: title.bottom; topMargin: 6 }
            text: "Tap the shooters who take part, then press Start."
            color: Theme.text_muted
            font.pixelSize: 28
        }

        Scroll_Container {
            objectName: "Scroll"
            anchors { left: parent.left; right: parent.right; top: hint.bottom; bottom: buttons.top
                      leftMargin: 48; rightMargin: 48; topMargin: 32; bottomMargin: 32 }

            Grid {
                id: grid
                objectName: "Grid"
                property real cell_width: (width - 2 * spacing) / 3
                width: parent.width
                columns: 3
                spacing: 22

                // One button per offered shooter, named by its id.
                Repeater {
                    model: root.model.shooters
                    onItemAdded: (index, item) => root._on_shooter_button_added(item)
                    C.IconButton {
                        required property string shooter_id
                        required property string label
                        required property bool chosen
                        objectName: shooter_id
                        width: grid.cell_width
                        label_text: label
                        icon_path: "assets/images/icons/square"
                        show_initial: true
                        radio_button: true
                        theme_type_variation: chosen ? "ButtonIcon" : "ButtonIconReverse"
                        onButton_up: root._on_shooter_button_up(shooter_id)
                    }
                }
            }
        }

        Row {
            id: buttons
            objectName: "Buttons"
            anchors { right: parent.right; bottom: parent.bottom; rightMargin: 48; bottomMargin: 40 }
            spacing: 28

            PageButton {
                objectName: "CancelButton"
                text: "Cancel"
                height: 88
                onButton_up: root._on_cancel_button_up()
            }
            PageButton {
                objectName: "StartButton"
                text: "Start"
                primary: true
                height: 88
                disabled: !root.model.start_enabled
                onButton_up: root._on_start_button_up()
            }
        }
    }
}
