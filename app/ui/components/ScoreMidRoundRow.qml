import QtQuick
import Velmo

ScoreMidRoundRow {
    id: row
    width: 1800
    height: 72

    Rectangle {
        objectName: "Gradient"
        anchors.fill: parent
        color: Theme.text_light

        ScoreMidRoundRowLabel {
            id: orderCell
            objectName: "Order"
            x: 0
            width: 96
            height: parent.height
            row_text: String(row.order)
            Rectangle {
                objectName: "Color"
                anchors { fill: parent; margins: 10 }
                radius: 10
                color: row.lit ? Theme.score_10 : Theme.score_row_tint
            }
            Text {
                objectName: "Label"
                anchors.centerIn: parent
                text: orderCell.shown_text
                color: row.lit ? Theme.text_light : Theme.score_ink
                font.pixelSize: 32
                font.bold: true
            }
        }
        ScoreMidRoundRowLabel {
            id: nameCell
            objectName: "Name"
            x: 112
            width: 368
            height: parent.height
            row_text: row.shooter_name
            Text {
                objectName: "Label"
                anchors { fill: parent; rightMargin: 12 }
                text: nameCell.shown_text
                color: Theme.score_ink
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                font.pixelSize: 36
            }
        }
        ScoreMidRoundRowLabel {
            id: totalCell
            objectName: "Total"
            x: 480
            width: 192
            height: parent.height
            row_text: String(row.total)
            Text {
                objectName: "Label"
                anchors.centerIn: parent
                text: totalCell.shown_text
                color: Theme.score_ink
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
            visible: row.lit
        }
        Rectangle {
            anchors.bottom: parent.bottom
            width: parent.width
            height: 1
            color: Theme.score_row_tint
        }
    }
}
