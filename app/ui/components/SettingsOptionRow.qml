import QtQuick
import Velmo

// One setting chosen from a list of {label, value} options.
Row {
    id: row
    property SettingsModel model
    property string key
    // The field as the model defines it: label, range, step, options.
    readonly property var definition: model ? model.definitions[key] : ({})
    signal picked(var value)
    spacing: Theme.spacing

    function show() {
        const v = row.model ? row.model.values[row.key] : undefined
        const index = v === undefined ? -1 : box.row_of(v)
        if (index >= 0 && box.currentIndex !== index) box.currentIndex = index
    }

    SettingsRowLabel { id: caption; text: row.definition.label ?? "" }

    OptionBox {
        id: box
        objectName: "Text"
        model: row.definition.options ?? []
        textRole: "label"
        valueRole: "value"
        onActivated: (index) => row.picked(box.valueAt(index))
    }

    Connections {
        target: row.model
        function onValues_changed() { row.show() }
    }
    Component.onCompleted: show()
}
