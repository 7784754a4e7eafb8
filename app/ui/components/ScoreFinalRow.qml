import QtQuick
import Velmo

// The leaderboard's ranked row on the final score page.
ScorePostRoundRow {
    id: row
    width: 520
    height: 72

    RankedRowPanel {
        row: row
        anchors.bottomMargin: 6
        radius: 12
        rank_width: 80; rank_margin: 8; rank_radius: 10; rank_font: 30
        name_x: 96; name_width: 290; name_font: 32
        total_x: 390; total_width: 118; total_margin: 10; total_font: 34
    }
}
