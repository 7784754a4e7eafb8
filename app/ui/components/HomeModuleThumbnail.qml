import QtQuick
import QtQuick.Controls
import Velmo

// One module: its picture with the type badge and the shooters it takes,
// the name underneath; selected, the picture gets an amber frame and the
// name bar.
HomeModuleThumbnail {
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
        objectName: "Button"
        anchors.fill: parent
        onButton_up: root._on_button_up()
    }

    Item {
        objectName: "Thumbnail"
        width: parent.width
        height: 192

        Rectangle {
            anchors.fill: parent
            radius: 14
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.thumb_gradient_top }
                GradientStop { position: 1.0; color: Theme.thumb_gradient_bottom }
            }
            Label {
                anchors.centerIn: parent
                visible: !root.has_art
                text: root.initials
                color: Theme.accent
                font.pixelSize: 72
                font.bold: true
            }
        }

        ModulePicture {
            objectName: "Art"
            anchors.fill: parent
            radius: 14
        }

        Badge { objectName: "PhotoIcon"; text: "PHOTO"; x: 12; y: 12; visible: root.module_type === "photo" }
        Badge { objectName: "VideoIcon"; text: "VIDEO"; x: 12; y: 12; visible: root.module_type === "video" }
        Badge { objectName: "SkillIcon"; text: "GAME"; x: 12; y: 12; visible: root.module_type === "game" }
        Badge { objectName: "CollectionIcon"; text: "COLLECTION"; x: 12; y: 12; visible: root.module_type === "collection" }
        Badge { id: update_badge; objectName: "Update"; text: "UPDATE"; x: 12; y: 54; visible: root.show_download_flow && root.download.has_update }

        Badge {
            objectName: "Players"
            anchors { right: parent.right; top: parent.top; margins: 12 }
            text: "\u263A " + root.shooters_text
            Label { objectName: "Label"; visible: false; text: root.shooters_text }
        }

        Rectangle {
            objectName: "Selected"
            anchors.fill: parent
            visible: root.mark_visible
            radius: 14
            color: Theme.transparent_black
            border.width: 5
            border.color: Theme.accent
            // The name bar; a card with download controls keeps its foot for them.
            Rectangle {
                visible: !root.show_download_flow
                anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: 5 }
                height: 44
                color: Theme.accent
                radius: 8
                Label {
                    objectName: "Label"
                    anchors.fill: parent
                    anchors.leftMargin: 14
                    anchors.rightMargin: 14
                    verticalAlignment: Text.AlignVCenter
                    text: root.title
                    fontSizeMode: Text.HorizontalFit
                    minimumPixelSize: 16
                    elide: Text.ElideRight
                    color: Theme.on_accent
                    font.pixelSize: 22
                    font.bold: true
                }
            }
        }
    }

    ModuleDownloadControls {
        width: parent.width
        height: 192
        visible: root.show_download_flow
        flow: root.download
    }

    Label {
        objectName: "Title"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom }
        height: 52
        verticalAlignment: Text.AlignVCenter
        text: root.title
        // A name a little wider than the card takes a smaller face before it is cut.
        fontSizeMode: Text.HorizontalFit
        minimumPixelSize: 20
        elide: Text.ElideRight
        color: root.selected ? Theme.accent : Theme.text_soft
        font.pixelSize: 26
        font.weight: Font.DemiBold
    }

    ToggleButton {
        id: checked
        objectName: "Checked"
        visible: root.show_favorite
        toggle_mode: true
        width: 56
        height: 56
        anchors { right: parent.right; top: parent.top; topMargin: 56; rightMargin: 10 }
        Rectangle {
            anchors.fill: parent
            radius: width / 2
            color: Theme.card_scrim
            Label {
                anchors.centerIn: parent
                text: checked.button_pressed ? "\u2605" : "\u2606"
                color: Theme.logo_gold
                font.pixelSize: 34
            }
        }
    }

    BaseButton {
        objectName: "Edit"
        visible: root.show_edit
        onButton_up: root._on_edit_button_up()
        width: 56
        height: 56
        anchors { left: parent.left; top: parent.top; topMargin: update_badge.visible ? 96 : 80; leftMargin: 8 }
        Rectangle { anchors.fill: parent; radius: 28; color: Theme.card_scrim
            Label { anchors.centerIn: parent; text: "\u270E"; color: Theme.text; font.pixelSize: 30 } }
    }

    BaseButton {
        objectName: "Remove"
        visible: root.show_remove
        onButton_up: root._on_remove_button_up()
        width: 56
        height: 56
        anchors { left: parent.left; top: parent.top; topMargin: update_badge.visible ? 96 : 80; leftMargin: 72 }
        Rectangle { anchors.fill: parent; radius: 28; color: Theme.card_scrim
            Label { anchors.centerIn: parent; text: "\u2715"; color: Theme.danger_text; font.pixelSize: 28 } }
    }
}
