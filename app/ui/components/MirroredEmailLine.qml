import QtQuick
import Velmo

// An e-mail field of the account page: every keystroke goes to every peer;
// the page writes the other peers' keystrokes back in.
TextLine {
    id: line
    property AccountPage page
    property string key
    placeholderText: "E-mail address"
    inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
    maximumLength: line.page ? line.page.model.max_field_length : 32767
    onTextEdited: if (line.page) line.page._on_field_edited(line.key, line.text, line.cursorPosition)
    onActiveFocusChanged: if (line.page) line.page.model.set_focus(line.key, activeFocus)

    function show() {
        const v = line.page ? line.page.model.field_texts[line.key] : undefined
        if (v !== undefined && line.text !== v) line.text = v
    }

    Connections {
        target: line.page ? line.page.model : null
        function onField_texts_changed() { line.show() }
        function onCaret_requested(key: string, column: int) {
            if (key === line.key && line.activeFocus) line.cursorPosition = column
        }
        function onFocus_requested(key: string) {
            if (key === line.key) line.forceActiveFocus()
        }
    }
}
