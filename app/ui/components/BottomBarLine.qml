import QtQuick

// A rich-text line of the in-scene bars, bound to the styled runs its bar builds.
Text {
    textFormat: Text.RichText
    anchors.verticalCenter: parent.verticalCenter
    font.family: "Display"
    font.pixelSize: 44
    verticalAlignment: Text.AlignVCenter
}
