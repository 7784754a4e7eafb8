import QtQuick
import QtQuick.Controls
import Velmo
import "../components" as C

// The remote's lobby: the simulators found on the network in a row, the
// chosen one's details, the manual address fields, and the downloads of a
// connection attempt.
RemoteLobbyPage {
    id: root
    width: 1920
    height: 1080

    Rectangle {
        anchors.fill: parent
        color: Theme.lobby_background
    }

    Text {
        objectName: "Title"
        x: Theme.margin
        y: Theme.margin
        text: "Velmo Archery Remote"
        color: Theme.lobby_text
        font.pixelSize: Theme.font_title
        font.bold: true
    }

    Row {
        anchors { right: parent.right; top: parent.top; margins: Theme.margin }
        spacing: Theme.spacing
        C.PageButton {
            objectName: "SettingsButton"
            text: "Settings"
            onPressed: root.model.toggle_settings()
        }
        C.PageButton {
            objectName: "QuitButton"
            text: "Quit"
            danger: true
            onPressed: root._on_quit_button_up()
        }
    }

    LobbySimulatorScroll {
        objectName: "LobbySimulatorScroll"
        x: Theme.margin
        y: 220
        width: parent.width - 2 * Theme.margin
        height: Theme.lobby_card_height
        scroll_step: Theme.lobby_card_width + Theme.spacing_large

        Row {
            objectName: "CardsContainer"
            height: parent.height
            spacing: Theme.spacing_large
            Repeater {
                model: root.model.simulators
                C.LobbySimulatorCard {}
            }
        }
    }

    C.PageButton {
        objectName: "Next"
        anchors { right: parent.right; rightMargin: Theme.margin }
        y: 220 + Theme.lobby_card_height + Theme.spacing
        width: 200
        text: "Next"
        visible: root.model.next_visible
        onPressed: root._on_next_button_up()
    }


    C.Card {
        objectName: "SettingsPanel"
        visible: root.model.settings_visible
        x: 1020
        y: 560
        width: 840
        height: 330

        Grid {
            anchors { fill: parent; margins: Theme.spacing_large }
            columns: 2
            columnSpacing: Theme.spacing_large
            rowSpacing: Theme.spacing
            verticalItemAlignment: Grid.AlignVCenter

            Label { text: "Server IP"; color: Theme.lobby_text; font.pixelSize: Theme.font_label }
            TextField {
                objectName: "ServerIP"
                width: 460
                font.pixelSize: Theme.font_label
                text: root.model.server_ip
                inputMethodHints: Qt.ImhPreferNumbers
                onTextEdited: root.model.server_ip = text
            }
            Label { text: "Server Port"; color: Theme.lobby_text; font.pixelSize: Theme.font_label }
            SpinBox {
                objectName: "ServerPort"
                width: 460
                font.pixelSize: Theme.font_label
                from: root.model.min_port
                to: root.model.max_port
                stepSize: 1
                editable: true
                value: root.model.server_port
                textFromValue: (value) => String(value)
                valueFromText: (text) => parseInt(text, 10)
                onValueModified: root.model.server_port = value
            }
            Label { text: "HTTP Port"; color: Theme.lobby_text; font.pixelSize: Theme.font_label }
            SpinBox {
                objectName: "HttpPort"
                width: 460
                font.pixelSize: Theme.font_label
                from: root.model.min_port
                to: root.model.max_port
                stepSize: 1
                editable: true
                value: root.model.http_port
                textFromValue: (value) => String(value)
                valueFromText: (text) => parseInt(text, 10)
                onValueModified: root.model.http_port = value
            }
        }
    }

    C.Card {
        id: downloadsPanel
        objectName: "DownloadsPanel"
        visible: root.model.downloads_visible
        x: Theme.margin
        y: 560
        width: 900
        height: 340

        ListView {
            objectName: "Downloads"
            anchors { fill: parent; margins: Theme.spacing_large }
            clip: true
            spacing: Theme.spacing_small
            model: root.downloads
            delegate: C.RemoteDownloadCard { width: ListView.view.width }
        }
    }

    // After the panel, and below it while it shows, so no status is ever hidden under it.
    Text {
        objectName: "Description"
        x: Theme.margin
        y: downloadsPanel.visible ? downloadsPanel.y + downloadsPanel.height + Theme.spacing : 600
        width: 900
        text: root.model.description
        wrapMode: Text.WordWrap
        color: Theme.lobby_text
        font.pixelSize: Theme.font_body
    }

    // Directly under the page: the mirrored paths name them so.
    C.PageButton {
        id: connectButton
        objectName: "Connect"
        anchors { right: parent.right; bottom: parent.bottom; margins: Theme.margin }
        text: "Connect"
        primary: true
        onPressed: root._on_connect_pressed()
    }
    C.PageButton {
        objectName: "Refresh"
        anchors { right: connectButton.left; bottom: connectButton.bottom; rightMargin: Theme.spacing }
        text: "Refresh"
        onPressed: root._on_refresh_pressed()
    }
}
