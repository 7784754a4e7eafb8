import QtQuick
import Velmo

// The ranked row of the score page after a round.
ScorePostRoundRow {
    id: row
    width: 1200
    height: 88

    RankedRowPanel {
        row: row
        anchors.bottomMargin: 8
        radius: 14
        rank_width: 104; rank_margin: 10; rank_radius: 12; rank_font: 38
        name_x: 128; name_width: 820; name_font: 40
        total_x: 960; total_width: 216; total_margin: 12; total_font: 44
    }
}
