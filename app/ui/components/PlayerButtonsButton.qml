import QtQuick
import QtQuick.Shapes
import Velmo

// A round in-scene button. Its glyph is drawn from the last part of
// `icon_path` ("Pause", "Play", "Redo", "Edit", "Close").
BaseButton {
    id: button
    property string icon_path
    readonly property string glyph: icon_path.substring(icon_path.lastIndexOf("/") + 1)
    width: 112
    height: 112

    Rectangle {
        anchors.fill: parent
        radius: width / 2
        color: button.down ? Theme.player_button_down : Theme.player_button
        border.color: Theme.player_button_border
        border.width: 3
    }

    Shape {
        anchors.centerIn: parent
        width: 48
        height: 48
        ShapePath {
            strokeColor: "transparent"
            fillColor: Theme.text_light
            // Triangles are given without their first corner repeated at the
            // end: the GPU's triangulation draws nothing for one that repeats it.
            PathPolyline {
                path: button.glyph === "Play" ? [Qt.point(10, 2), Qt.point(44, 24), Qt.point(10, 46)]
                    : button.glyph === "Pause" ? [Qt.point(8, 4), Qt.point(19, 4), Qt.point(19, 44), Qt.point(8, 44), Qt.point(8, 4)]
                    : []
            }
        }
        ShapePath {
            strokeColor: "transparent"
            fillColor: Theme.text_light
            PathPolyline { path: button.glyph === "Pause" ? [Qt.point(29, 4), Qt.point(40, 4), Qt.point(40, 44), Qt.point(29, 44), Qt.point(29, 4)] : [] }
        }
        ShapePath {
            strokeColor: button.glyph === "Close" ? Theme.text_light : "transparent"
            strokeWidth: 7
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"
            PathMove { x: 8; y: 8 } PathLine { x: 40; y: 40 }
            PathMove { x: 40; y: 8 } PathLine { x: 8; y: 40 }
        }
        ShapePath {
            strokeColor: button.glyph === "Redo" ? Theme.text_light : "transparent"
            strokeWidth: 6
            capStyle: ShapePath.RoundCap
            fillColor: "transparent"
            PathAngleArc { centerX: 24; centerY: 26; radiusX: 17; radiusY: 17; startAngle: -60; sweepAngle: 300 }
        }
        ShapePath {
            strokeColor: "transparent"
            fillColor: button.glyph === "Redo" ? Theme.text_light : "transparent"
            PathPolyline { path: [Qt.point(30, 0), Qt.point(44, 12), Qt.point(27, 19)] }
        }
        ShapePath {
            strokeColor: button.glyph === "Edit" ? Theme.text_light : "transparent"
            strokeWidth: 4
            joinStyle: ShapePath.RoundJoin
            fillColor: button.glyph === "Edit" ? Theme.text_light : "transparent"
            PathPolyline { path: [Qt.point(34, 4), Qt.point(44, 14), Qt.point(16, 42), Qt.point(4, 44), Qt.point(6, 32), Qt.point(34, 4)] }
        }
    }
}
