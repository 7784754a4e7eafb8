import QtQuick
import QtQuick.Controls
import Velmo
import "../components" as C

LoadingPage {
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
        anchors { horizontalCenter: parent.horizontalCenter; bottom: name.top; bottomMargin: 24 }
        text: "NEXT SHOOTER"
        color: Theme.accent
        font.pixelSize: Theme.font_board_title
        font.bold: true
        font.letterSpacing: 8
    }

    Text {
        id: name
        objectName: "Name"
        width: 1600
        text: root.shooter_name
        anchors { horizontalCenter: parent.horizontalCenter; verticalCenter: parent.verticalCenter; verticalCenterOffset: -80 }
        horizontalAlignment: Text.AlignHCenter
        elide: Text.ElideRight
        color: Theme.text
        font.pixelSize: Theme.font_shooter_name
        font.bold: true
    }

    Text {
        anchors { horizontalCenter: parent.horizontalCenter; top: name.bottom; topMargin: 28 }
        text: "Get ready"
        color: Theme.text_muted
        font.pixelSize: Theme.font_get_ready
    }

    ProgressBar {
        id: bar
        objectName: "ProgressBar"
        from: 0
        to: 100
        value: root.progress_value
        width: 1100
        height: 14
        anchors { horizontalCenter: parent.horizontalCenter; top: name.bottom; topMargin: 150 }
        background: Rectangle { radius: 7; color: Theme.surface_raised }
        contentItem: Item {
            Rectangle {
                width: bar.visualPosition * parent.width
                height: parent.height
                radius: 7
                color: Theme.accent
            }
        }
    }

    Item {
        objectName: "Credit"
        visible: root.logo_shown || root.credit_text !== ""
        width: 1100
        height: 160
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 90 }

        Image {
            objectName: "Logo"
            visible: root.logo_shown
            source: root.logo_source
            x: root.logo_position.x
            y: root.logo_position.y
            width: implicitWidth * root.logo_scale.x
            height: implicitHeight * root.logo_scale.y
            fillMode: Image.Stretch
            smooth: true
        }

        Text {
            objectName: "Text"
            visible: text !== ""
            text: root.credit_text
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            wrapMode: Text.WordWrap
            color: Theme.text_muted
            font.pixelSize: Theme.font_button
            font.italic: true
        }
    }

    C.PlayerButtons {
        objectName: "PlayerButtons"
        onPause_pressed: root._on_player_buttons_pause_pressed()
        onQuit_pressed: root._on_quit_pressed()
    }
}
