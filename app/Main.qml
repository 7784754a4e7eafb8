import QtQuick
import Velmo

Main {
    id: main
    objectName: "Main"
    width: 1920
    height: 1080

    MultiplayerSpawner {
        objectName: "MultiplayerSpawner"
    }

    Item {
        objectName: "FadeLayer"
        anchors.fill: parent
        z: 1000
        Rectangle {
            objectName: "FadeRect"
            anchors.fill: parent
            color: Theme.transparent_black
        }
    }

    Column {
        objectName: "AlertList"
        anchors.top: parent.top
        anchors.horizontalCenter: parent.horizontalCenter
        anchors.topMargin: 24
        spacing: 8
        z: 900
    }
}
