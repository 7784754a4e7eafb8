import QtQuick
import Velmo

// A round's cell: the orange band of odd rounds, the highlight of the
// selected shooter's odd cells, and the sum.
ScoreMidRoundRowLabel {
    width: 188
    height: 72

    Rectangle {
        objectName: "Gradient"
        anchors.fill: parent
        visible: false
        gradient: Gradient {
            GradientStop { position: 0.0; color: "#F0803A" }
            GradientStop { position: 1.0; color: "#E0652A" }
        }
    }
    Rectangle {
        objectName: "Color"
        anchors.fill: parent
        visible: false
    }
    Text {
        objectName: "Label"
        anchors.centerIn: parent
        color: "#342C2C"
        font.pixelSize: 36
    }
}
