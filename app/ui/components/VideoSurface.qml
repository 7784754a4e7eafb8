import QtQuick
import QtMultimedia

// The window's one video picture: lent to the video page that plays, it
// fills the frame it is lent to.
VideoOutput {
    anchors.fill: parent
    fillMode: VideoOutput.Stretch
}
