import QtQuick
import QtQuick.Controls
import Velmo

// One number setting: a typed field whose every keystroke is a new value.
// It shows the page's value for its key and reports the user's edits.
Row {
    id: row
    property SettingsPage page
    property string key
    property alias label: caption.text
    property alias min_value: field.min_value
    property alias max_value: field.max_value
    property alias step: field.step
    signal edited(real value, int caret)
    spacing: Theme.spacing

    // A value outside the field's range or step is fitted by the field; the
    // page then hears the fitted value, so both hold what is shown.
    function show() {
        const v = row.page ? row.page.values[row.key] : undefined
        if (v === undefined || field.value === v) return
        field.value = v
        if (field.value !== v) row.edited(field.value, line.cursorPosition)
    }

    SettingsRowLabel { id: caption }

    NumberField {
        id: field
        objectName: "Text"
        width: 260
        height: 80
        update_on_text_changed: true
        onValue_changed: (value) => row.edited(value, line.cursorPosition)

        TextField {
            id: line
            objectName: "LineEdit"
            anchors.fill: parent
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
            color: Theme.text
            font.pixelSize: Theme.font_body
            inputMethodHints: Qt.ImhFormattedNumbersOnly
            onActiveFocusChanged: if (row.page) row.page._on_field_focus_changed(row.key, activeFocus)
            background: Rectangle {
                radius: Theme.radius_button
                color: Theme.surface
                border.width: 2
                border.color: line.activeFocus ? Theme.accent : Theme.border
            }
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
