import QtQuick
import Velmo
import "../components" as C

ScorePostRoundPage {
    id: root
    width: 1920
    height: 1080

    Rectangle {
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.background_top }
            GradientStop { position: 1.0; color: Theme.background_bottom }
        }
    }

    // Drawn larger while its rows stay above the countdown and it fits the page.
    readonly property real board_scale: Math.max(1, Math.min(Theme.score_board_max_scale,
        700 / (12 + 88 * Math.max(1, root.model.shooters.length)), 1800 / 1200))

    Text {
        id: title
        objectName: "RoundComplete"
        x: (root.width - 1200 * root.board_scale) / 2; y: 60
        text: "ROUND COMPLETE"
        color: Theme.accent
        font.pixelSize: Theme.font_display
        font.bold: true
        font.letterSpacing: 10
    }

    Item {
        objectName: "Scoreboard"
        x: title.x; y: 170
        width: 1200
        height: 14
        clip: true
        scale: root.board_scale
        transformOrigin: Item.TopLeft

        Rectangle {
            objectName: "Divider"
            width: parent.width
            height: 2
            visible: root.model.show_totals
            color: Theme.border
        }
        Column {
            objectName: "List"
            y: 12
            width: parent.width
        }
    }

    Text {
        objectName: "Time"
        x: title.x; y: 900
        width: 150
        visible: root.model.counting
        text: String(root.model.remaining_seconds)
        color: Theme.accent
        font.pixelSize: Theme.font_countdown_large
        font.bold: true
    }
    Text {
        objectName: "NextShooter"
        // Without the seconds the texts start where the title starts.
        x: root.model.counting ? title.x + 180 : title.x
        y: 892
        width: 700
        text: "NEXT ROUND OPENS WITH"
        color: Theme.text_muted
        font.pixelSize: Theme.font_hint
        font.bold: true
        font.letterSpacing: 4
    }
    Text {
        objectName: "Name"
        x: root.model.counting ? title.x + 180 : title.x
        y: 936
        width: 760
        text: root.announcement
        color: Theme.text
        font.pixelSize: Theme.font_heading
        font.bold: true
    }

    C.PageButton {
        objectName: "ContinueButton"
        x: title.x + 1200 * root.board_scale - width; y: 910
        width: 260; height: 88
        text: "Continue"
        primary: true
        onButton_up: root._on_continue_button_up()
    }
}
