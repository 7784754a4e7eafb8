import QtQuick
import Velmo

// The leaderboard's ranked row on the final score page.
ScorePostRoundRow {
    width: 520
    height: 72

    Rectangle {
        objectName: "Gradient"
        anchors { fill: parent; bottomMargin: 6 }
        radius: 12
        color: Theme.text_light

        ScoreFinalRowLabel {
            objectName: "Rank"
            use_rank_color: true
            width: 80
            height: parent.height
            Rectangle {
                objectName: "Color"
                anchors { fill: parent; margins: 8 }
                radius: 10
            }
            Text {
                objectName: "Label"
                anchors.centerIn: parent
                font.pixelSize: 30
                font.bold: true
            }
        }
        Item {
            objectName: "Shooter"
            x: 96
            width: 290
            height: parent.height
            Text {
                objectName: "Label"
                anchors.fill: parent
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: Theme.ink
                font.pixelSize: 32
            }
        }
        Item {
            objectName: "Total"
            x: 390
            width: 118
            height: parent.height
            Text {
                objectName: "Label"
                anchors { fill: parent; rightMargin: 10 }
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                color: Theme.score_ink
                font.pixelSize: 34
                font.bold: true
            }
        }
    }
}
