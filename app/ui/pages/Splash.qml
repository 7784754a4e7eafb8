import QtQuick
import QtQuick.Controls
import Velmo

SplashPage {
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

    Item {
        objectName: "Logo"
        opacity: root.logo_opacity
        width: 900
        height: 420
        anchors.centerIn: parent
        anchors.verticalCenterOffset: -60

        // A target: rings and the gold centre.
        Repeater {
            model: [{ r: 150, c: Theme.text }, { r: 120, c: Theme.logo_dark }, { r: 90, c: Theme.logo_blue },
                    { r: 60, c: Theme.logo_red }, { r: 30, c: Theme.logo_gold }]
            Rectangle {
                required property var modelData
                width: modelData.r * 2
                height: width
                radius: width / 2
                color: modelData.c
                x: 450 - width / 2
                y: 150 - width / 2
            }
        }
        Text {
            anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom }
            text: "VELMO ARCHERY SIMULATOR"
            color: Theme.text
            font.pixelSize: Theme.font_display
            font.bold: true
            font.letterSpacing: 6
        }
    }

    ProgressBar {
        id: bar
        objectName: "ProgressBar"
        from: 0
        to: 100
        value: root.progress
        width: 720
        height: 10
        anchors { horizontalCenter: parent.horizontalCenter; bottom: parent.bottom; bottomMargin: 160 }
        background: Rectangle { radius: 5; color: Theme.surface_raised }
        contentItem: Item {
            Rectangle {
                width: bar.visualPosition * parent.width
                height: parent.height
                radius: 5
                color: Theme.accent
            }
        }
    }
}
