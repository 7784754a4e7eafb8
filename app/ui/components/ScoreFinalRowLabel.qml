import QtQuick
import Velmo

ScoreFinalRowLabel {
    width: 96
    height: 80

    Rectangle {
        objectName: "Color"
        anchors { fill: parent; margins: 10 }
        radius: 12
        color: Theme.score_row_tint
    }
    Text {
        objectName: "Label"
        anchors.centerIn: parent
        color: Theme.score_ink
        font.pixelSize: 36
        font.bold: true
    }
}
