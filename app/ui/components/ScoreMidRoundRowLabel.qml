import QtQuick
import Velmo

// A round's cell: the orange band of odd rounds, the highlight of the
// selected shooter's odd cells, and the sum.
ScoreMidRoundRowLabel {
    id: cell
    width: 188
    height: 72

    Rectangle {
        objectName: "Gradient"
        anchors.fill: parent
        visible: cell.odd
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.score_gradient_top }
            GradientStop { position: 1.0; color: Theme.score_gradient_bottom }
        }
    }
    Rectangle {
        objectName: "Color"
        anchors.fill: parent
        visible: cell.lit
        color: Theme.score_5
    }
    Text {
        objectName: "Label"
        anchors.centerIn: parent
        text: cell.shown_text
        color: cell.odd ? Theme.text_light : Theme.score_ink
        font.pixelSize: 36
        font.bold: cell.current
    }
}
