import QtQuick
import QtQuick.Controls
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
        if (v !== undefined && toggle.checked !== v) toggle.checked = v
    }

    SettingsRowLabel { id: caption }

    Switch {
        id: toggle
        objectName: "Text"
        height: 80
        onToggled: row.toggled_by_user(checked)
    }

    Connections {
        target: row.page
        function onValues_changed() { row.show() }
    }
    Component.onCompleted: show()
}
