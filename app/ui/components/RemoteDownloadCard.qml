import QtQuick
import QtQuick.Controls
import Velmo

// One download of the lobby: what it fetches, how it goes, how far it is.
Item {
    id: root
    required property string label
    required property string status
    required property real progress
    height: 84

    Label {
        objectName: "Label"
        anchors { left: parent.left; top: parent.top }
        width: parent.width * 0.6
        text: root.label
        elide: Text.ElideMiddle
        color: Theme.lobby_text
        font.pixelSize: Theme.font_label
    }
    Label {
        objectName: "Status"
        anchors { right: parent.right; top: parent.top }
        width: parent.width * 0.4
        horizontalAlignment: Text.AlignRight
        text: root.status
        color: Theme.text_secondary
        font.pixelSize: Theme.font_small
    }
    Rectangle {
        objectName: "Progress"
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; bottomMargin: Theme.spacing_small }
        height: Theme.lobby_progress_height
        radius: height / 2
        color: Theme.lobby_progress_track
        Rectangle {
            width: parent.width * root.progress / 100
            height: parent.height
            radius: parent.radius
            color: Theme.accent
        }
    }
}
