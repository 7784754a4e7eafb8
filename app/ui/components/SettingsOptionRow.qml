import QtQuick
import Velmo

// One setting chosen from a list; its value is the selected index.
Row {
    id: row
    property SettingsModel model
    property string key
    // The field as the model defines it: label, range, step, options.
    readonly property var definition: model ? model.definition(key) : ({})
    signal picked(int index)
    spacing: Theme.spacing

    function show() {
        const v = row.model ? row.model.values[row.key] : undefined
        if (v !== undefined && box.currentIndex !== v) box.currentIndex = v
    }

    SettingsRowLabel { id: caption; text: row.definition.label ?? "" }

    OptionBox {
        id: box
        objectName: "Text"
        model: row.definition.options ?? []
        onActivated: (index) => row.picked(index)
    }

    Connections {
        target: row.model
        function onValues_changed() { row.show() }
    }
    Component.onCompleted: show()
}
