import QtQuick
import QtQuick.Controls
import Velmo
import "." as C

// A titled strip of cards, "Next" at the right end of the title line.
HomeModuleRow {
    id: root
    width: 1180
    height: 330
    property string title

    Label {
        objectName: "Label"
        text: root.title
        x: 0
        y: 0
        height: 52
        verticalAlignment: Text.AlignVCenter
        color: Theme.text
        font.pixelSize: 30
        font.bold: true
        font.letterSpacing: 2
    }

    BaseButton {
        objectName: "Next"
        visible: root.next_visible
        width: 150
        height: 48
        anchors { right: parent.right; top: parent.top; topMargin: 2 }
        onButton_up: root._on_next_pressed()
        Rectangle {
            anchors.fill: parent
            radius: 24
            color: parent.down ? Theme.button_pressed : Theme.surface_raised
            Label {
                anchors.centerIn: parent
                text: "Next \u203A"
                color: Theme.accent
                font.pixelSize: 24
                font.bold: true
            }
        }
    }

    HorizontalScrollContainer {
        objectName: "Scroll"
        y: 64
        width: parent.width
        height: 252
        Row {
            objectName: "Cards"
            spacing: root.card_spacing
            // Stand in for the entries without a card yet, before and after the made ones.
            Item {
                width: Math.max(0, root.modules.before_shown * (root.card_width + root.card_spacing) - root.card_spacing)
                height: 1
                visible: root.modules.before_shown > 0
            }
            Repeater {
                model: root.modules
                delegate: C.HomeModuleThumbnail {
                    required property string key
                    objectName: key
                    width: root.card_width // qmllint disable unqualified
                }
                onItemAdded: (index, item) => root._on_card_added(item)
                onItemRemoved: (index, item) => root._on_card_removed(item)
            }
            Item {
                width: Math.max(0, root.modules.after_shown * (root.card_width + root.card_spacing) - root.card_spacing)
                height: 1
                visible: root.modules.after_shown > 0
            }
        }
    }

    Label {
        y: 64
        height: 192
        visible: root.card_count === 0
        verticalAlignment: Text.AlignVCenter
        text: "Nothing here yet"
        color: Theme.text_faint
        font.pixelSize: 26
    }
}
