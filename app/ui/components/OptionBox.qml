import QtQuick
import QtQuick.Controls
import Velmo

// The drop-down list of the pages: a model of texts, or of records with the
// roles named by textRole/valueRole.
ComboBox {
    id: box
    width: 460
    height: 72
    font.pixelSize: Theme.font_body
    contentItem: Text {
        leftPadding: 28
        rightPadding: 56
        text: box.displayText
        color: Theme.text
        font: box.font
        elide: Text.ElideRight
        verticalAlignment: Text.AlignVCenter
    }
    indicator: Text {
        x: box.width - width - 26
        anchors.verticalCenter: parent.verticalCenter
        text: "\u25BE"
        color: Theme.accent
        font.pixelSize: Theme.font_body
    }
    background: Rectangle {
        radius: 14
        color: Theme.surface
        border.width: 2
        border.color: box.activeFocus || box.popup.visible ? Theme.accent : Theme.border
    }
    // Qt 6.4's qmllint cannot see ids from inside a delegate; the lines that
    // use one are marked for it.
    delegate: ItemDelegate {
        id: option
        required property var modelData
        required property int index
        width: box.width // qmllint disable unqualified
        height: 76
        contentItem: Text {
            leftPadding: 12
            text: box.textRole ? option.modelData[box.textRole] : option.modelData // qmllint disable unqualified
            color: Theme.text
            font.pixelSize: 30
            elide: Text.ElideRight
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle { color: box.highlightedIndex === option.index ? Theme.button : Theme.surface } // qmllint disable unqualified
    }
    // The row of the record whose value role holds `value` (-1 for none).
    function row_of(value: var): int {
        return box.model.findIndex(o => o[box.valueRole] === value)
    }
    popup.background: Rectangle { radius: 14; color: Theme.surface; border.color: Theme.border; border.width: 2 }
    // The list closes on Escape wherever the keyboard focus is.
    EscapeCloser {
        active: box.popup.visible
        onEscape_pressed: box.popup.close()
    }
}
