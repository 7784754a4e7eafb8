import QtQuick
import Velmo

RemoteLobbyPage {
    width: 1920
    height: 1080
    Rectangle {
        anchors.fill: parent
        color: "#12161c"
    }
    Text {
        objectName: "Title"
        anchors.centerIn: parent
        text: "Velmo Archery Remote"
        color: "#e8edf2"
        font.pixelSize: 72
        font.bold: true
    }
}
