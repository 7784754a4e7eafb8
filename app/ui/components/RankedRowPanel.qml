import QtQuick
import Velmo

// The panel "Gradient" of a ranked row (ScorePostRoundRow): the rank cell
// coloured by rank, the name in rich text and the total. The row layouts set
// the sizes.
Rectangle {
    id: panel
    objectName: "Gradient"
    required property ScorePostRoundRow row
    property int rank_width
    property int rank_margin
    property int rank_radius
    property int rank_font
    property int name_x
    property int name_width
    property int name_font
    property int total_x
    property int total_width
    property int total_margin
    property int total_font

    anchors.fill: parent
    color: Theme.text_light

    ScoreFinalRowLabel {
        id: rankCell
        objectName: "Rank"
        use_rank_color: true
        rank: panel.row.rank
        row_text: String(panel.row.rank)
        width: panel.rank_width
        height: parent.height
        Rectangle {
            objectName: "Color"
            anchors { fill: parent; margins: panel.rank_margin }
            radius: panel.rank_radius
            color: rankCell.use_rank_color ? Theme.rank_color(rankCell.rank) : Theme.score_row_tint
        }
        Text {
            objectName: "Label"
            anchors.centerIn: parent
            text: rankCell.row_text
            color: rankCell.use_rank_color ? Theme.rank_text_color(rankCell.rank) : Theme.score_ink
            font.pixelSize: panel.rank_font
            font.bold: true
        }
    }
    Item {
        objectName: "Shooter"
        x: panel.name_x
        // Without the total the name reaches to 12 px before the row's end.
        width: panel.row.show_total ? panel.name_width : Math.max(panel.width - 12, x + 8) - x
        height: parent.height
        Text {
            objectName: "Label"
            anchors.fill: parent
            visible: false
            text: panel.row.shooter
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            color: Theme.ink
            font.pixelSize: panel.name_font
        }
        RichLabel {
            anchors.fill: parent
            markup: panel.row.shooter_markup
            fit_width: width
            color: Theme.ink
            font.pixelSize: panel.name_font
        }
    }
    Item {
        objectName: "Total"
        x: panel.total_x
        width: panel.total_width
        height: parent.height
        visible: panel.row.show_total
        Text {
            objectName: "Label"
            anchors { fill: parent; rightMargin: panel.total_margin }
            text: String(panel.row.total)
            horizontalAlignment: Text.AlignRight
            verticalAlignment: Text.AlignVCenter
            color: Theme.score_ink
            font.pixelSize: panel.total_font
            font.bold: true
        }
    }
}
