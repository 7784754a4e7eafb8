import QtQuick
import Velmo

RemoteLobbyPage {
    width: 1920
    height: 1080
    Rectangle {
        anchors.fill: parent
        color: Theme.lobby_background
    }
    Text {
        objectName: "Title"
        anchors.centerIn: parent
        text: "Velmo Archery Remote"
        color: Theme.lobby_text
        font.pixelSize: 72
        font.bold: true
    }
}
