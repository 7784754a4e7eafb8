import QtQuick
import Velmo

// One clipped line of the program's name markup ([b], [lb], [rb], [sup]),
// left aligned and vertically centred; it takes no mouse input.
Text {
    objectName: "RichLabel"
    property string markup
    text: RichName.to_html(markup, font.pixelSize > 0 ? font.pixelSize : 36)
    textFormat: Text.RichText
    wrapMode: Text.NoWrap
    elide: Text.ElideNone
    clip: true
    horizontalAlignment: Text.AlignLeft
    verticalAlignment: Text.AlignVCenter
}
