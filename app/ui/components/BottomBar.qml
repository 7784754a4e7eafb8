import QtQuick
import Velmo
import Velmo as V

// The bar along the bottom of a shooting scene (1920 wide at the design size).
BottomBar {
    id: bar
    width: 1920
    height: 120

    Text { objectName: "NameMeasure"; visible: false; width: nameLine.parent.width - 2 * nameLine.x; font.family: "Display"; font.bold: true; font.pixelSize: 48 }
    V.Timer { objectName: "ClockTimer"; onTimeout: bar._on_timer_timeout() }

    Rectangle {
        objectName: "GrayGradient"
        width: 1040
        height: parent.height
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.bar_top }
            GradientStop { position: 1.0; color: Theme.bar_bottom }
        }
        Rectangle {
            objectName: "WhiteGradient"
            x: 0
            y: 12
            width: 1028
            height: 96
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.bar_paper_top }
                GradientStop { position: 1.0; color: Theme.bar_paper_bottom }
            }
            Rectangle { width: 10; height: parent.height; color: Theme.hit_accent }
            BottomBarLine { id: nameLine; objectName: "NameAndScore"; x: 40; color: Theme.ink; text: bar.name_line }
        }
    }

    Rectangle {
        objectName: "BlackBar"
        anchors.right: parent.right
        width: 872
        height: parent.height
        color: Theme.bar_back
        Rectangle { width: 6; height: parent.height; color: Theme.hit_accent }
        BottomBarLine { objectName: "TargetsRemaining"; x: 44; color: Theme.text_light; text: bar.tally_line }
        BottomBarLine { objectName: "Time"; anchors.right: parent.right; anchors.rightMargin: 44; color: Theme.text_light; text: bar.clock_line }
    }

    // Wait out of sight on the left; a result slides them in to x = 0.
    BottomBarPanel { objectName: "Hit"; x: -width - 40; y: -height - 12; text: bar.hit_label !== "" ? bar.hit_label : "Hit" }
    BottomBarPanel { objectName: "Miss"; x: -width - 40; y: -height - 12; accent: Theme.miss_accent; text: bar.miss_label !== "" ? bar.miss_label : "Miss" }
}
