import QtQuick
import QtQuick.Controls
import Velmo

// One simulator in the lobby's row: its screenshot, or its name when no
// picture can be had; selected, an amber frame and the name bar.
Item {
    id: root
    required property var card
    width: Theme.lobby_card_width
    height: Theme.lobby_card_height

    Rectangle {
        anchors.fill: parent
        radius: Theme.radius_card
        color: Theme.lobby_card_back
    }

    LobbySimulatorPicture {
        objectName: "Thumbnail"
        anchors.fill: parent
        visible: root.card.has_picture
        card: root.card
    }

    Rectangle {
        objectName: "Selected"
        anchors.fill: parent
        visible: root.card.selected
        radius: Theme.radius_card
        color: Theme.transparent_black
        border.width: 5
        border.color: Theme.accent
    }

    // Over a screenshot the name needs its own ground to stay readable.
    Rectangle {
        objectName: "TitleBar"
        visible: title.visible && root.card.has_picture
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: Theme.spacing_small }
        height: title.height
        radius: Theme.radius_card
        color: Theme.lobby_card_back
    }

    Label {
        id: title
        objectName: "Title"
        visible: root.card.show_title
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: Theme.spacing_small }
        height: 52
        verticalAlignment: Text.AlignVCenter
        horizontalAlignment: Text.AlignHCenter
        text: root.card.title
        elide: Text.ElideRight
        color: root.card.selected ? Theme.accent : Theme.lobby_text
        font.pixelSize: Theme.font_label
        font.bold: true
    }

    BaseButton {
        objectName: "Button"
        anchors.fill: parent
        onPressed: root.card._on_select_pressed()
    }
}
