import QtQuick
import QtQuick.Controls
import Velmo

// One number setting: a typed field whose every keystroke is a new value.
// It shows the page's value for its key and reports the user's edits.
Row {
    id: row
    property SettingsModel model
    property string key
    // The field as the model defines it: label, range, step, options.
    readonly property var definition: model ? model.definitions[key] : ({})
    signal edited(real value, int caret)
    spacing: Theme.spacing

    // The model's values are fitted to the field already; showing one is no edit.
    property bool showing: false
    function show() {
        const v = row.model ? row.model.values[row.key] : undefined
        if (v === undefined || field.value === v) return
        row.showing = true
        field.value = v
        row.showing = false
    }

    SettingsRowLabel { id: caption; text: row.definition.label ?? "" }

    NumberField {
        id: field
        objectName: "Text"
        width: 260
        height: 80
        min_value: row.definition.min_value ?? 0
        max_value: row.definition.max_value ?? 100
        step: row.definition.step ?? 1
        update_on_text_changed: true
        onValue_changed: (value) => { if (!row.showing) row.edited(value, line.cursorPosition) }

        TextField {
            id: line
            objectName: "LineEdit"
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Theme.text
            font.pixelSize: Theme.font_body
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            onActiveFocusChanged: if (row.model) row.model.set_focus(row.key, activeFocus)
            background: Rectangle {
                radius: Theme.radius_button
                color: Theme.surface
                border.width: 2
                border.color: line.activeFocus ? Theme.accent : Theme.border
            }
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
