import QtQuick
import Velmo

ScoreFinalRowLabel {
    id: cell
    width: 96
    height: 80

    Rectangle {
        objectName: "Color"
        anchors { fill: parent; margins: 10 }
        radius: 12
        color: cell.use_rank_color ? Theme.rank_color(cell.rank) : Theme.score_row_tint
    }
    Text {
        objectName: "Label"
        anchors.centerIn: parent
        text: cell.row_text
        color: cell.use_rank_color ? Theme.rank_text_color(cell.rank) : Theme.score_ink
        font.pixelSize: 36
        font.bold: true
    }
}
