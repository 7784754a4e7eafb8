import QtQuick
import QtQuick.Shapes
import Velmo

// A target zone: its smoothed outline filled in the layer's colour, no stroke.
PolygonOverlay {
    id: zone

    Shape {
        objectName: "Fill"
        ShapePath {
            strokeWidth: -1
            strokeColor: "transparent"
            fillColor: zone.fill_color
            fillRule: ShapePath.OddEvenFill
            PathPolyline { path: zone.drawn_outline }
        }
    }
}
