import QtQuick
import QtQuick.Controls
import Velmo

// One scene: its picture with the type badge, the tick at the top right and
// the scene's name underneath; a ticked card gets an accent frame.
SceneThumbnail {
    id: root
    width: 340
    height: 252

    component Badge: Rectangle {
        property alias text: label.text
        height: 34
        width: label.implicitWidth + 24
        radius: 17
        color: Theme.card_scrim
        Label {
            id: label
            anchors.centerIn: parent
            color: Theme.text
            font.pixelSize: 18
            font.bold: true
            font.letterSpacing: 2
        }
    }

    BaseButton {
        objectName: "Select"
        anchors.fill: parent
        onButton_up: root._on_select_button_up()
    }

    Item {
        objectName: "Thumbnail"
        width: parent.width
        height: 192

        Rectangle {
            anchors.fill: parent
            radius: Theme.radius_card
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.thumb_gradient_top }
                GradientStop { position: 1.0; color: Theme.thumb_gradient_bottom }
            }
        }

        ModulePicture {
            objectName: "Art"
            anchors.fill: parent
            radius: Theme.radius_card
        }

        Badge { objectName: "PhotoIcon"; text: "PHOTO"; x: 12; y: 12; visible: root.media_type === "photo" }
        Badge { objectName: "VideoIcon"; text: "VIDEO"; x: 12; y: 12; visible: root.media_type === "video" }

        Rectangle {
            anchors.fill: parent
            visible: checked.button_pressed
            radius: Theme.radius_card
            color: Theme.transparent_black
            border.width: 5
            border.color: Theme.accent
        }
    }

    ToggleButton {
        id: checked
        objectName: "Checked"
        toggle_mode: true
        width: 60
        height: 60
        anchors { right: parent.right; top: parent.top; margins: 10 }
        onToggled: on => root._on_checked_toggled(on)
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: checked.button_pressed ? Theme.accent : Theme.card_scrim
            border.width: 3
            border.color: checked.button_pressed ? Theme.accent : Theme.text_soft
            Label {
                anchors.centerIn: parent
                visible: checked.button_pressed
                text: "\u2713"
                color: Theme.on_accent
                font.pixelSize: 36
                font.bold: true
            }
        }
    }

    Label {
        objectName: "Title"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 52
        verticalAlignment: Text.AlignVCenter
        text: root.title
        elide: Text.ElideRight
        color: checked.button_pressed ? Theme.accent : Theme.text_soft
        font.pixelSize: 26
        font.weight: Font.DemiBold
    }
}
