import QtQuick
import QtQuick.Controls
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
        font.pixelSize: 40
        font.bold: true
        font.letterSpacing: 8
    }

    Item {
        objectName: "Scoreboard"
        x: 60; y: 140
        width: 1800
        height: 48
        clip: true

        C.ScoreMidRoundHeader { objectName: "Headers" }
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
            text: "NEXT UP"
            color: Theme.text_muted
            font.pixelSize: 28
            font.bold: true
            font.letterSpacing: 4
        }
        Text {
            objectName: "GT"
            y: 40
            text: "›"
            color: Theme.accent
            font.pixelSize: 56
            font.bold: true
        }
        Text {
            objectName: "NameGetReady"
            x: 44; y: 48
            width: 760
            color: Theme.text
            font.pixelSize: 48
            font.bold: true
        }
        Text {
            objectName: "NextShotIn"
            x: 880
            text: "NEXT SHOT IN"
            color: Theme.text_muted
            font.pixelSize: 28
            font.bold: true
            font.letterSpacing: 4
        }
        Text {
            objectName: "Time"
            x: 880; y: 36
            color: Theme.accent
            font.pixelSize: 72
            font.bold: true
        }

        Row {
            anchors { right: parent.right; bottom: parent.bottom; bottomMargin: 12 }
            spacing: 24
            Button {
                id: redo
                objectName: "RedoButton"
                width: 220; height: 88
                contentItem: Text {
                    text: "Redo"; color: Theme.text; font.pixelSize: 32
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle { radius: 16; color: redo.pressed ? Theme.button_pressed : Theme.button }
                onReleased: root._on_redo_button_up()
            }
            Button {
                id: cont
                objectName: "ContinueButton"
                width: 260; height: 88
                contentItem: Text {
                    text: "Continue"; color: Theme.on_accent; font.pixelSize: 32; font.bold: true
                    horizontalAlignment: Text.AlignHCenter; verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle { radius: 16; color: cont.pressed ? Theme.accent_pressed : Theme.accent }
                onReleased: root._on_continue_button_up()
            }
        }
    }
}
