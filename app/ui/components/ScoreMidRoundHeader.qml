import QtQuick
import Velmo

ScoreMidRoundHeader {
    width: 1800
    height: 48

    Rectangle {
        objectName: "Gradient"
        anchors.fill: parent
        color: Theme.score_ink

        Text {
            x: 0; width: 96; height: parent.height
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
            text: "#"; color: Theme.text_light; font.pixelSize: Theme.font_score_header; font.bold: true
        }
        Text {
            x: 112; height: parent.height
            verticalAlignment: Text.AlignVCenter
            text: "Shooter"; color: Theme.text_light; font.pixelSize: Theme.font_score_header; font.bold: true; font.letterSpacing: 2
        }
        Text {
            x: 480; width: 192; height: parent.height
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
            text: "Total"; color: Theme.text_light; font.pixelSize: Theme.font_score_header; font.bold: true; font.letterSpacing: 2
        }
        HorizontalScrollContainer {
            objectName: "Scroll"
            property real scroll_step: 188
            x: 672
            width: parent.width - 672
            height: parent.height
            Item { objectName: "Strip" }
        }
    }
}
