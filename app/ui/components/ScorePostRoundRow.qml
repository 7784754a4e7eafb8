import QtQuick
import Velmo

ScorePostRoundRow {
    id: row
    width: 1200
    height: 88

    Rectangle {
        id: gradient
        objectName: "Gradient"
        anchors { fill: parent; bottomMargin: 8 }
        radius: 14
        color: Theme.text_light

        ScoreFinalRowLabel {
            id: rankCell
            objectName: "Rank"
            use_rank_color: true
            rank: row.rank
            row_text: String(row.rank)
            width: 104
            height: parent.height
            Rectangle {
                objectName: "Color"
                anchors { fill: parent; margins: 10 }
                radius: 12
                color: rankCell.use_rank_color ? Theme.rank_color(rankCell.rank) : Theme.score_row_tint
            }
            Text {
                objectName: "Label"
                anchors.centerIn: parent
                text: rankCell.row_text
                color: rankCell.use_rank_color ? Theme.rank_text_color(rankCell.rank) : Theme.score_ink
                font.pixelSize: 38
                font.bold: true
            }
        }
        Item {
            objectName: "Shooter"
            x: 128
            // Without the total the name reaches to 12 px before the row's end.
            width: row.show_total ? 820 : Math.max(gradient.width - 12, x + 8) - x
            height: parent.height
            Text {
                objectName: "Label"
                anchors.fill: parent
                visible: false
                text: row.shooter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
                color: Theme.ink
                font.pixelSize: 40
            }
            RichLabel {
                anchors.fill: parent
                markup: row.shooter_markup
                color: Theme.ink
                font.pixelSize: 40
            }
        }
        Item {
            objectName: "Total"
            x: 960
            width: 216
            height: parent.height
            visible: row.show_total
            Text {
                objectName: "Label"
                anchors { fill: parent; rightMargin: 12 }
                text: String(row.total)
                horizontalAlignment: Text.AlignRight
                verticalAlignment: Text.AlignVCenter
                color: Theme.score_ink
                font.pixelSize: 44
                font.bold: true
            }
        }
    }
}
