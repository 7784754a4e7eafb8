import QtQuick

// A rich-text line of the in-scene bars; the bar writes its styled runs.
Text {
    textFormat: Text.RichText
    anchors.verticalCenter: parent.verticalCenter
    font.family: "Display"
    font.pixelSize: 44
    verticalAlignment: Text.AlignVCenter
}
