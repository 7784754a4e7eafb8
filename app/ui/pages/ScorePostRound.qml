import QtQuick
import QtQuick.Controls
import Velmo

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
        color: Theme.accent
        font.pixelSize: 80
        font.bold: true
    }
    Text {
        objectName: "NextShooter"
        x: 540; y: 892
        width: 700
        text: "NEXT ROUND OPENS WITH"
        color: Theme.text_muted
        font.pixelSize: 28
        font.bold: true
        font.letterSpacing: 4
    }
    Text {
        objectName: "Name"
        x: 540; y: 936
        width: 760
        color: Theme.text
        font.pixelSize: 48
        font.bold: true
    }

    Button {
        id: cont
        objectName: "ContinueButton"
        x: 1300; y: 910
        width: 260; height: 88
        contentItem: Text {
            text: "Continue"; color: Theme.on_accent; font.pixelSize: 32; font.bold: true
            horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle { radius: 16; color: cont.pressed ? Theme.accent_pressed : Theme.accent }
        onReleased: root._on_continue_button_up()
    }
}
