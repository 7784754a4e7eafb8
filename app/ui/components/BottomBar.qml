import QtQuick
import Velmo
import Velmo as V

// The bar along the bottom of a shooting scene (1920 wide at the design size).
BottomBar {
    id: bar
    width: 1920
    height: 120

    Text { objectName: "NameMeasure"; visible: false; width: 288; font.family: "Display"; font.bold: true; font.pixelSize: 48 }
    V.Timer { objectName: "ClockTimer"; onTimeout: bar._on_timer_timeout() }

    Rectangle {
        objectName: "GrayGradient"
        width: 1040
        height: parent.height
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#E62E3236" }
            GradientStop { position: 1.0; color: "#E61B1D20" }
        }
        Rectangle {
            objectName: "WhiteGradient"
            x: 0
            y: 12
            width: 1028
            height: 96
            gradient: Gradient {
                GradientStop { position: 0.0; color: "#FFFFFDF7" }
                GradientStop { position: 1.0; color: "#FFE8E2D3" }
            }
            Rectangle { width: 10; height: parent.height; color: "#EF6020" }
            BottomBarLine { objectName: "NameAndScore"; x: 40; color: "#0D0D0D" }
        }
    }

    Rectangle {
        objectName: "BlackBar"
        anchors.right: parent.right
        width: 872
        height: parent.height
        color: "#E6101214"
        Rectangle { width: 6; height: parent.height; color: "#EF6020" }
        BottomBarLine { objectName: "TargetsRemaining"; x: 44; color: "#F9F6ED" }
        BottomBarLine { objectName: "Time"; anchors.right: parent.right; anchors.rightMargin: 44; color: "#F9F6ED" }
    }

    // Wait out of sight on the left; a result slides them in to x = 0.
    BottomBarPanel { objectName: "Hit"; x: -width - 40; y: -height - 12; text: "Hit" }
    BottomBarPanel { objectName: "Miss"; x: -width - 40; y: -height - 12; accent: "#5A5F66"; text: "Miss" }
}
