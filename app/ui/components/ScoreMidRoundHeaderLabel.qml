import QtQuick
import Velmo

ScoreMidRoundHeaderLabel {
    width: 188
    height: 48

    Rectangle {
        objectName: "Background"
        anchors.fill: parent
        color: "#00F9F6ED"
    }
    Text {
        objectName: "Label"
        anchors.centerIn: parent
        text: "Round"
        color: "#F9F6ED"
        font.pixelSize: 24
        font.bold: true
        font.letterSpacing: 2
    }
}
