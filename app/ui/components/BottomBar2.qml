import QtQuick
import Velmo
import Velmo as V

// The in-scene bar for two shooters (1920 wide at the design size).
BottomBar2 {
    id: bar
    width: 1920
    height: 120

    Text { objectName: "NameMeasure"; visible: false; width: nameLine.parent.width - 2 * nameLine.x; font.family: "Display"; font.bold: true; font.pixelSize: 48 }
    V.Timer { objectName: "ClockTimer"; onTimeout: bar._on_timer_timeout() }

    Rectangle {
        objectName: "GrayGradient"
        width: 610
        height: parent.height
        color: Theme.bar2_back
        Rectangle {
            objectName: "WhiteGradient"
            y: 12
            width: 598
            height: 96
            color: Theme.text_light
            Rectangle { width: 10; height: parent.height; color: Theme.hit_accent }
            BottomBarLine { id: nameLine; objectName: "NameAndScore"; x: 32; color: Theme.ink; text: bar.name_line }
        }
    }

    Rectangle {
        objectName: "GrayGradient2"
        anchors.right: parent.right
        width: 610
        height: parent.height
        color: Theme.bar2_back
        Rectangle {
            objectName: "WhiteGradient"
            anchors.right: parent.right
            y: 12
            width: 598
            height: 96
            color: Theme.text_light
            Rectangle { anchors.right: parent.right; width: 10; height: parent.height; color: Theme.second_accent }
            BottomBarLine { objectName: "NameAndScore"; anchors.right: parent.right; anchors.rightMargin: 32; color: Theme.ink; text: bar.name_line_2 }
        }
    }

    Rectangle {
        objectName: "BlackBar"
        x: 610
        y: 12
        width: 700
        height: 96
        color: Theme.bar_back
        BottomBarLine { objectName: "TargetsRemaining"; x: 24; color: Theme.text_light; text: bar.tally_line }
        BottomBarLine { objectName: "Time"; anchors.right: parent.right; anchors.rightMargin: 24; color: Theme.text_light; text: bar.clock_line }
    }

    // Shooter 1's panels wait on the left and slide in to x = 0.
    BottomBarPanel { objectName: "Hit"; x: -width - 40; y: -height - 12; text: bar.hit_label !== "" ? bar.hit_label : "Hit" }
    BottomBarPanel { objectName: "Miss"; x: -width - 40; y: -height - 12; accent: Theme.miss_accent; text: bar.miss_label !== "" ? bar.miss_label : "Miss" }
    // Shooter 2's panels are drawn left of their x: they wait past the right
    // side and slide in to x = the bar's width.
    BottomBarPanel {
        objectName: "Hit2"
        x: bar.width + 500
        y: -height - 12
        transform: Translate { x: -460 }
        accent: Theme.second_accent
        text: bar.hit_label_2 !== "" ? bar.hit_label_2 : "Hit"
        mirrored: true
    }
    BottomBarPanel {
        objectName: "Miss2"
        x: bar.width + 500
        y: -height - 12
        transform: Translate { x: -460 }
        accent: Theme.miss_accent
        text: bar.miss_label_2 !== "" ? bar.miss_label_2 : "Miss"
        mirrored: true
    }
}
