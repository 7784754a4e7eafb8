import QtQuick
import QtQuick.Controls
import Velmo

// One text setting, reported at every keystroke with the caret column.
Row {
    id: row
    property SettingsPage page
    property string key
    property alias label: caption.text
    property alias maximum_length: line.maximumLength
    signal edited(string text, int caret)
    spacing: Theme.spacing

    function show() {
        const v = row.page ? row.page.values[row.key] : undefined
        if (v !== undefined && line.text !== v) line.text = v
    }

    SettingsRowLabel { id: caption }

    TextField {
        id: line
        objectName: "Text"
        width: 620
        height: 80
        color: Theme.text
        font.pixelSize: Theme.font_body
        onTextEdited: row.edited(text, cursorPosition)
        onActiveFocusChanged: if (row.page) row.page._on_field_focus_changed(row.key, activeFocus)
        background: Rectangle {
            radius: Theme.radius_button
            color: Theme.surface
            border.width: 2
            border.color: line.activeFocus ? Theme.accent : Theme.border
        }
    }

    Connections {
        target: row.page
        function onValues_changed() { row.show() }
        function onCaret_requested(key: string, column: int) {
            if (key === row.key && line.activeFocus) line.cursorPosition = column
        }
    }
    Component.onCompleted: show()
}
