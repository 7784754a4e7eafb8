import QtQuick
import Velmo

ScoreMidRoundHeaderLabel {
    width: 188
    height: 48

    Rectangle {
        objectName: "Background"
        anchors.fill: parent
        color: Theme.text_light_clear
    }
    Text {
        objectName: "Label"
        anchors.centerIn: parent
        text: "Round"
        color: Theme.text_light
        font.pixelSize: 24
        font.bold: true
        font.letterSpacing: 2
    }
}
