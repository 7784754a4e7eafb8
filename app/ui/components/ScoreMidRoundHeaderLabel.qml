import QtQuick
import Velmo

ScoreMidRoundHeaderLabel {
    id: label
    width: 188
    height: 48

    Rectangle {
        objectName: "Background"
        anchors.fill: parent
        color: label.odd ? Theme.round_band : Theme.text_light_clear
    }
    Text {
        objectName: "Label"
        anchors.centerIn: parent
        text: label.title
        color: Theme.text_light
        font.pixelSize: Theme.font_score_header
        font.bold: true
        font.letterSpacing: 2
    }
}
