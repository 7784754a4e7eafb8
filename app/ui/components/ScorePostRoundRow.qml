import QtQuick
import Velmo

ScorePostRoundRow {
    width: 1200
    height: 88

    Rectangle {
        objectName: "Gradient"
        anchors { fill: parent; bottomMargin: 8 }
        radius: 14
        color: Theme.text_light

        ScoreFinalRowLabel {
            objectName: "Rank"
            use_rank_color: true
            width: 104
            height: parent.height
            Rectangle {
                objectName: "Color"
                anchors { fill: parent; margins: 10 }
                radius: 12
            }
            Text {
                objectName: "Label"
                anchors.centerIn: parent
                font.pixelSize: 38
                font.bold: true
            }
        }
        Item {
            objectName: "Shooter"
            x: 128
            width: 820
            height: parent.height
            Text {
                objectName: "Label"
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: Theme.ink
                font.pixelSize: 40
            }
        }
        Item {
            objectName: "Total"
            x: 960
            width: 216
            height: parent.height
            Text {
                objectName: "Label"
                anchors { fill: parent; rightMargin: 12 }
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                color: Theme.score_ink
                font.pixelSize: 44
                font.bold: true
            }
        }
    }
}
