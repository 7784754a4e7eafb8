import QtQuick
import Velmo

// One on/off setting.
Row {
    id: row
    property SettingsPage page
    property string key
    property alias label: caption.text
    signal toggled_by_user(bool on)
    spacing: Theme.spacing

    function show() {
        const v = row.page ? row.page.values[row.key] : undefined
        if (v !== undefined && toggle.button_pressed !== v) toggle.set_pressed_no_signal(v)
    }

    SettingsRowLabel { id: caption }

    OnOffToggle {
        id: toggle
        objectName: "Text"
        anchors.verticalCenter: parent.verticalCenter
        onToggled: on => row.toggled_by_user(on)
    }

    Connections {
        target: row.page
        function onValues_changed() { row.show() }
    }
    Component.onCompleted: show()
}
