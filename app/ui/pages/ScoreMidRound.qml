import QtQuick
import Velmo
import "../components" as C

ScoreMidRoundPage {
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

    Text {
        x: 60; y: 56
        text: "SCOREBOARD"
        color: Theme.accent
        font.pixelSize: Theme.font_board_title
        font.bold: true
        font.letterSpacing: 8
    }

    // Drawn larger while its rows stay above the footer and the rounds up
    // to the sixth stay within the page.
    readonly property real board_scale: Math.max(1, Math.min(Theme.score_board_max_scale,
        700 / (48 + 72 * Math.max(1, root.model.shooters.length)),
        1800 / (672 + 188 * Math.min(Math.max(1, root.model.round_count), 6))))

    Item {
        objectName: "Scoreboard"
        x: 60; y: 140
        width: 1800 / root.board_scale
        height: 48
        clip: true
        scale: root.board_scale
        transformOrigin: Item.TopLeft

        C.ScoreMidRoundHeader {
            objectName: "Headers"
            round_count: root.model.round_count
            current_round: root.model.current_round
        }
        Column {
            objectName: "List"
            y: 48
            width: parent.width
        }
    }

    Item {
        objectName: "Footer"
        x: 60; y: 860
        width: 1800
        height: 140

        Text {
            objectName: "NextShooter"
            visible: root.model.footer_shown
            text: "NEXT UP"
            color: Theme.text_muted
            font.pixelSize: Theme.font_hint
            font.bold: true
            font.letterSpacing: 4
        }
        Text {
            objectName: "GT"
            visible: root.model.footer_shown
            y: 40
            text: "›"
            color: Theme.accent
            font.pixelSize: Theme.font_display
            font.bold: true
        }
        Text {
            objectName: "NameGetReady"
            x: 44; y: 48
            width: 760
            visible: root.model.footer_shown
            text: root.announcement
            color: Theme.text
            font.pixelSize: Theme.font_heading
            font.bold: true
        }
        Text {
            objectName: "NextShotIn"
            x: 880
            visible: root.model.footer_shown
            text: "NEXT SHOT IN"
            color: Theme.text_muted
            font.pixelSize: Theme.font_hint
            font.bold: true
            font.letterSpacing: 4
        }
        Text {
            objectName: "Time"
            x: 880; y: 36
            text: String(root.model.remaining_seconds)
            color: Theme.accent
            font.pixelSize: Theme.font_countdown
            font.bold: true
        }

        Row {
            anchors { right: parent.right; bottom: parent.bottom; bottomMargin: 12 }
            spacing: 24
            C.PageButton {
                objectName: "RedoButton"
                width: 220; height: 88
                text: "Redo"
                onButton_up: root._on_redo_button_up()
            }
            C.PageButton {
                objectName: "ContinueButton"
                width: 260; height: 88
                text: "Continue"
                primary: true
                onButton_up: root._on_continue_button_up()
            }
        }
    }
}
