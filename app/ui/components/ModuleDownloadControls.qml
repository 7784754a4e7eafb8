import QtQuick
import QtQuick.Controls
import Velmo

// A module card's download controls over the foot of its picture: Download
// or Stop, the progress of the run, why a Download fetched nothing, and a
// note when the catalogue entry cannot be used. The card's own Remove button serves the removal.
Item {
    id: controls
    required property ModuleDownloadFlow flow

    PageButton {
        objectName: "Download"
        visible: controls.flow.download_shown && !controls.flow.catalogue_error
        anchors { right: parent.right; bottom: parent.bottom; margins: Theme.spacing_small }
        width: Theme.download_button_width
        height: Theme.download_button_height
        primary: true
        font_size: Theme.font_label
        text: controls.flow.has_update ? qsTr("Update") : qsTr("Download")
        onButton_up: controls.flow._on_download_button_up()
    }

    PageButton {
        objectName: "Stop"
        visible: controls.flow.stop_shown
        anchors { right: parent.right; bottom: parent.bottom; margins: Theme.spacing_small }
        width: Theme.download_button_width
        height: Theme.download_button_height
        danger: true
        font_size: Theme.font_label
        text: qsTr("Stop")
        onButton_up: controls.flow._on_stop_button_up()
    }

    ProgressBar {
        objectName: "Progress"
        visible: controls.flow.progress_shown
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: Theme.spacing_small; rightMargin: Theme.download_button_width + 2 * Theme.spacing_small }
        height: Theme.download_progress_height
        from: 0
        to: controls.flow.maximum
        value: controls.flow.progress
        background: Rectangle { radius: height / 2; color: Theme.lobby_progress_track }
        contentItem: Item {
            Rectangle {
                width: parent.width * (controls.flow.maximum > 0 ? controls.flow.progress / controls.flow.maximum : 0)
                height: parent.height
                radius: height / 2
                color: Theme.accent
            }
        }
    }

    Label {
        objectName: "Status"
        visible: controls.flow.status_text !== ""
        anchors { left: parent.left; right: parent.right; bottom: parent.bottom; margins: Theme.spacing_small; rightMargin: Theme.download_button_width + 2 * Theme.spacing_small }
        padding: Theme.spacing_small
        text: controls.flow.status_text
        wrapMode: Text.WordWrap
        color: Theme.text
        font.pixelSize: Theme.font_small
        background: Rectangle { radius: Theme.radius_small; color: Theme.card_scrim }
    }

    Label {
        objectName: "CatalogueError"
        visible: controls.flow.catalogue_error
        anchors { right: parent.right; bottom: parent.bottom; margins: Theme.spacing_small }
        padding: Theme.spacing_small
        text: qsTr("Catalogue error")
        color: Theme.danger_text
        font.pixelSize: Theme.font_small
        font.bold: true
        background: Rectangle { radius: Theme.radius_small; color: Theme.card_scrim }
    }
}
