import QtQuick
import QtQuick.Controls
import Velmo

// A tile with one figure: its name above, its value large below.
Rectangle {
    id: tile
    property string metric_name
    property string metric_value
    width: 400
    height: 180
    radius: 24
    color: Theme.card
    border.color: Theme.surface_raised
    border.width: 2

    Label {
        objectName: "MetricName"
        anchors { left: parent.left; top: parent.top; leftMargin: 32; topMargin: 24 }
        text: tile.metric_name
        color: Theme.text_muted
        font.pixelSize: Theme.font_label
        font.letterSpacing: 2
    }
    Label {
        objectName: "MetricValue"
        anchors { left: parent.left; bottom: parent.bottom; leftMargin: 32; bottomMargin: 20 }
        text: tile.metric_value
        color: Theme.text_light
        font.pixelSize: Theme.font_countdown
        font.bold: true
    }
}
