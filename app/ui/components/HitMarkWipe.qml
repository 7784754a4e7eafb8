import QtQuick
import Velmo

// The text of a hit or miss mark: a panel inside the clipping mask that the
// mark's wipe opens, placed and sized by the mark.
Item {
    id: wipe
    objectName: "WipeMask"
    required property HitMark mark
    property color accent: Theme.hit_accent
    clip: true
    x: mark.wipe_x
    y: -height / 2
    width: mark.wipe_width
    height: mark.panel_size.height

    Rectangle {
        objectName: "TextPanel"
        x: wipe.mark.panel_offset
        width: wipe.mark.panel_size.width
        height: wipe.mark.panel_size.height
        radius: 10
        color: Qt.rgba(Theme.wipe_back.r, Theme.wipe_back.g, Theme.wipe_back.b, Theme.wipe_back.a * wipe.mark.panel_alpha)
        border.color: Qt.rgba(wipe.accent.r, wipe.accent.g, wipe.accent.b, wipe.accent.a * wipe.mark.panel_alpha)
        border.width: 3

        Text {
            objectName: "Label"
            x: wipe.mark.text_padding.x
            y: (parent.height - height) / 2
            text: wipe.mark.hit_text
            color: Qt.rgba(Theme.white.r, Theme.white.g, Theme.white.b, Theme.white.a * wipe.mark.art_alpha)
            font.family: "Display"
            font.bold: true
            font.pixelSize: 44
            font.capitalization: Font.AllUppercase
            font.letterSpacing: 1
        }
    }
}
