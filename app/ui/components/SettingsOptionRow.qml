import QtQuick
import Velmo

// One setting chosen from a list; its value is the selected index.
Row {
    id: row
    property SettingsPage page
    property string key
    property alias label: caption.text
    property alias model: box.model
    signal picked(int index)
    spacing: Theme.spacing

    function show() {
        const v = row.page ? row.page.values[row.key] : undefined
        if (v !== undefined && box.currentIndex !== v) box.currentIndex = v
    }

    SettingsRowLabel { id: caption }

    OptionBox {
        id: box
        objectName: "Text"
        onActivated: (index) => row.picked(index)
    }

    Connections {
        target: row.page
        function onValues_changed() { row.show() }
    }
    Component.onCompleted: show()
}
