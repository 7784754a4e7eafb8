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

    Text {
        id: title
        objectName: "RoundComplete"
        x: 360; y: 60
        text: "ROUND COMPLETE"
        color: Theme.accent
        font.pixelSize: 56
        font.bold: true
        font.letterSpacing: 10
    }

    Item {
        objectName: "Scoreboard"
        x: 360; y: 170
        width: 1200
        height: 14
        clip: true

        Rectangle {
            objectName: "Divider"
            width: parent.width
            height: 2
            visible: root.show_totals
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
        x: 360; y: 900
        width: 150
        visible: root.counting
        text: String(root.remaining_seconds)
        color: Theme.accent
        font.pixelSize: 80
        font.bold: true
    }
    Text {
        objectName: "NextShooter"
        // Without the seconds the texts start where the title starts.
        x: root.counting ? 540 : title.x
        y: 892
        width: 700
        text: "NEXT ROUND OPENS WITH"
        color: Theme.text_muted
        font.pixelSize: 28
        font.bold: true
        font.letterSpacing: 4
    }
    Text {
        objectName: "Name"
        x: root.counting ? 540 : title.x
        y: 936
        width: 760
        text: root.announcement
        color: Theme.text
        font.pixelSize: 48
        font.bold: true
    }

    C.PageButton {
        objectName: "ContinueButton"
        x: 1300; y: 910
        width: 260; height: 88
        text: "Continue"
        primary: true
        onButton_up: root._on_continue_button_up()
    }
}
