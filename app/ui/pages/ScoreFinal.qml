import QtQuick
import QtQuick.Controls
import Velmo
import "../components" as C

ScoreFinalPage {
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
        x: 60; y: 44
        text: "FINAL SCORES"
        color: Theme.accent
        font.pixelSize: Theme.font_banner
        font.bold: true
        font.letterSpacing: 8
    }
    Text {
        objectName: "ModuleName"
        x: 60; y: 92
        width: 1100
        text: root.model.module_name
        elide: Text.ElideRight
        color: Theme.text
        font.pixelSize: Theme.font_module_name
        font.bold: true
    }

    Rectangle {
        objectName: "Leaderboard"
        x: 60; y: 200
        width: 560
        height: 72
        radius: 20
        clip: true
        color: Theme.final_surface

        Text {
            x: 24; height: 72
            verticalAlignment: Text.AlignVCenter
            text: "LEADERBOARD"
            color: Theme.text_muted
            font.pixelSize: Theme.font_hint
            font.bold: true
            font.letterSpacing: 6
        }
        Column {
            objectName: "List"
            x: 20; y: 72
            width: 520
        }
    }

    Item {
        objectName: "Stats"
        x: 660; y: 200
        width: 1240
        height: 680

        Scroll_Container {
            objectName: "Scroll"
            width: 1200
            height: parent.height
            Column {
                objectName: "List"
                width: 1200
                spacing: 8
            }
        }
        ScrollBar {
            id: bar
            objectName: "RightScrollBar"
            orientation: Qt.Vertical
            x: 1214
            width: 18
            height: parent.height
            policy: ScrollBar.AlwaysOn
            visible: false
            background: Rectangle { radius: 9; color: Theme.final_surface }
            contentItem: Rectangle { implicitWidth: 18; radius: 9; color: bar.pressed ? Theme.accent : Theme.text_muted }
        }
    }

    Row {
        anchors { right: parent.right; rightMargin: 60; bottom: parent.bottom; bottomMargin: 56 }
        spacing: 24
        C.PageButton {
            objectName: "RedoButton"
            width: 280; height: 88
            text: "Play Again"
            onButton_up: root._on_redo_button_up()
        }
        C.PageButton {
            objectName: "ContinueButton"
            width: 260; height: 88
            text: "Done"
            primary: true
            onButton_up: root._on_continue_button_up()
        }
    }
}
