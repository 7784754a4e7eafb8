import QtQuick
import Velmo

// The in-scene buttons, down the right side of the 1920x1080 page.
PlayerButtons {
    id: root
    width: 1920
    height: 1080

    ConfirmSpawner { objectName: "ConfirmSpawner" }

    Column {
        objectName: "DuringShot"
        anchors { right: parent.right; top: parent.top; margins: 40 }
        spacing: 24
        visible: !root.after_shot
        PlayerButtonsButton { objectName: "Pause"; icon_path: root.pause_icon; onButton_up: root._on_pause_button_up() }
        PlayerButtonsButton { objectName: "Close"; icon_path: "Close"; visible: root.close_visible; onButton_up: root._on_close_button_up() }
    }

    Column {
        objectName: "AfterShot"
        anchors { right: parent.right; top: parent.top; margins: 40 }
        spacing: 24
        visible: root.after_shot
        PlayerButtonsButton { objectName: "Redo"; icon_path: "Redo"; onButton_up: root._on_redo_button_up() }
        PlayerButtonsButton { objectName: "Edit"; icon_path: "Edit"; onButton_up: root._on_edit_button_up() }
    }
}
