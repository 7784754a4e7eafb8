import QtQuick
import QtQuick.Controls
import Velmo

// One text setting, reported at every keystroke with the caret column.
Row {
    id: row
    property SettingsModel model
    property string key
    // The field as the model defines it: label, range, step, options.
    readonly property var definition: model ? model.definitions[key] : ({})
    signal edited(string text, int caret)
    spacing: Theme.spacing

    function show() {
        const v = row.model ? row.model.values[row.key] : undefined
        if (v !== undefined && line.text !== v) line.text = v
    }

    SettingsRowLabel { id: caption; text: row.definition.label ?? "" }

    TextField {
        id: line
        objectName: "Text"
        width: 620
        height: 80
        color: Theme.text
        font.pixelSize: Theme.font_body
        maximumLength: row.definition.max_value ?? 32767
        onTextEdited: row.edited(text, cursorPosition)
        onActiveFocusChanged: if (row.model) row.model.set_focus(row.key, activeFocus)
        background: Rectangle {
            radius: Theme.radius_button
            color: Theme.surface
            border.width: 2
            border.color: line.activeFocus ? Theme.accent : Theme.border
        }
    }

    Connections {
        target: row.model
        function onValues_changed() { row.show() }
        function onCaret_requested(key: string, column: int) {
            if (key === row.key && line.activeFocus) line.cursorPosition = column
        }
    }
    Component.onCompleted: show()
}
