import QtQuick
import Velmo

// One line of the program's name markup ([b], [lb], [rb], [sup]), left
// aligned and vertically centred; it takes no mouse input. With `fit_width`
// set (a label whose width its anchors fix), a text too long for it ends
// in "..." at a whole letter.
Text {
    objectName: "RichLabel"
    property string markup
    property real fit_width: 0
    text: RichName.fit_html(markup, font, fit_width)
    textFormat: Text.RichText
    wrapMode: Text.NoWrap
    elide: Text.ElideNone
    clip: true
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignVCenter
}
