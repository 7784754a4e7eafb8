import QtQuick
import Velmo

// The leaderboard's ranked row on the final score page.
ScorePostRoundRow {
    id: row
    width: 520
    height: 72

    Rectangle {
        id: gradient
        objectName: "Gradient"
        anchors { fill: parent; bottomMargin: 6 }
        radius: 12
        color: Theme.text_light

        ScoreFinalRowLabel {
            id: rankCell
            objectName: "Rank"
            use_rank_color: true
            rank: row.rank
            row_text: String(row.rank)
            width: 80
            height: parent.height
            Rectangle {
                objectName: "Color"
                anchors { fill: parent; margins: 8 }
                radius: 10
                color: rankCell.use_rank_color ? Theme.rank_color(rankCell.rank) : Theme.score_row_tint
            }
            Text {
                objectName: "Label"
                anchors.centerIn: parent
                text: rankCell.row_text
                color: rankCell.use_rank_color ? Theme.rank_text_color(rankCell.rank) : Theme.score_ink
                font.pixelSize: 30
                font.bold: true
            }
        }
        Item {
            objectName: "Shooter"
            x: 96
            // Without the total the name reaches to 12 px before the row's end.
            width: row.show_total ? 290 : Math.max(gradient.width - 12, x + 8) - x
            height: parent.height
            Text {
                objectName: "Label"
                anchors.fill: parent
                visible: false
                text: row.shooter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: Theme.ink
                font.pixelSize: 32
            }
            RichLabel {
                anchors.fill: parent
                markup: row.shooter_markup
                color: Theme.ink
                font.pixelSize: 32
            }
        }
        Item {
            objectName: "Total"
            x: 390
            width: 118
            height: parent.height
            visible: row.show_total
            Text {
                objectName: "Label"
                anchors { fill: parent; rightMargin: 10 }
                text: String(row.total)
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                color: Theme.score_ink
                font.pixelSize: 34
                font.bold: true
            }
        }
    }
}
