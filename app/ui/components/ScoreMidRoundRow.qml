import QtQuick
import Velmo

ScoreMidRoundRow {
    width: 1800
    height: 72

    Rectangle {
        objectName: "Gradient"
        anchors.fill: parent
        color: Theme.text_light

        ScoreMidRoundRowLabel {
            objectName: "Order"
            x: 0
            width: 96
            height: parent.height
            Rectangle {
                objectName: "Color"
                anchors { fill: parent; margins: 10 }
                radius: 10
            }
            Text {
                objectName: "Label"
                anchors.centerIn: parent
                font.pixelSize: 32
                font.bold: true
            }
        }
        ScoreMidRoundRowLabel {
            objectName: "Name"
            x: 112
            width: 368
            height: parent.height
            Text {
                objectName: "Label"
                anchors { fill: parent; rightMargin: 12 }
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                font.pixelSize: 36
            }
        }
        ScoreMidRoundRowLabel {
            objectName: "Total"
            x: 480
            width: 192
            height: parent.height
            Text {
                objectName: "Label"
                anchors.centerIn: parent
                font.pixelSize: 40
                font.bold: true
            }
        }
        HorizontalScrollContainer {
            objectName: "Scroll"
            property real scroll_step: 188
            x: 672
            width: parent.width - 672
            height: parent.height
            Item { objectName: "Strip" }
        }
        Rectangle {
            objectName: "Marker"
            width: 8
            height: parent.height
            color: Theme.hit_accent
            visible: false
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.score_row_tint
        }
    }
}
