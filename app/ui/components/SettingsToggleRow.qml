import QtQuick
import Velmo

// One on/off setting.
Row {
    id: row
    property SettingsModel model
    property string key
    // The field as the model defines it: label, range, step, options.
    readonly property var definition: model ? model.definitions[key] : ({})
    signal toggled_by_user(bool on)
    spacing: Theme.spacing

    function show() {
        const v = row.model ? row.model.values[row.key] : undefined
        if (v !== undefined && toggle.button_pressed !== v) toggle.set_pressed_no_signal(v)
    }

    SettingsRowLabel { id: caption; text: row.definition.label ?? "" }

    OnOffToggle {
        id: toggle
        objectName: "Text"
        anchors.verticalCenter: parent.verticalCenter
        onToggled: on => row.toggled_by_user(on)
    }

    Connections {
        target: row.model
        function onValues_changed() { row.show() }
    }
    Component.onCompleted: show()
}
