import QtQuick
import Velmo

ScoreFinalRowLabel {
    width: 96
    height: 80

    Rectangle {
        objectName: "Color"
        anchors { fill: parent; margins: 10 }
        radius: 12
        color: "#1A342C2C"
    }
    Text {
        objectName: "Label"
        anchors.centerIn: parent
        color: "#342C2C"
        font.pixelSize: 36
        font.bold: true
    }
}
