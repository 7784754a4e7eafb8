import QtQuick
import QtQuick.Controls
import Velmo

// The Wi-Fi form: the status line, then the group of the running system.
WifiSetup {
    id: form
    width: Theme.account_form_width
    height: 520

    Column {
        width: parent.width
        spacing: Theme.spacing

        Label {
            width: parent.width
            text: "Connect the simulator to Wi-Fi"
            color: Theme.text
            font.pixelSize: Theme.font_body
            font.bold: true
            wrapMode: Text.WordWrap
        }

        Label {
            objectName: "StatusLabel"
            width: parent.width
            text: form.status_text
            color: Theme.text_soft
            font.pixelSize: Theme.font_label
            wrapMode: Text.WordWrap
        }

        Column {
            objectName: "LinuxForm"
            visible: form.linux_form_visible
            width: parent.width
            spacing: Theme.spacing

            OptionBox {
                id: ssid
                objectName: "Ssid"
                width: parent.width
                model: form.networks
                onActivated: index => form._on_ssid_selected(index)
            }
            // The selection is the form's: a pick shows once every peer has it.
            Binding {
                target: ssid
                property: "currentIndex"
                value: form.selected_index
            }

            TextLine {
                objectName: "Password"
                width: parent.width
                placeholderText: "Wi-Fi password"
                echoMode: TextInput.Password
                onTextChanged: form.set_password(text)
            }

            Row {
                spacing: Theme.spacing
                PageButton {
                    objectName: "RefreshNetworks"
                    width: (form.width - Theme.spacing) / 2
                    text: "Refresh"
                    disabled: form.busy
                    onButton_up: form._on_refresh_button_up()
                }
                PageButton {
                    objectName: "Connect"
                    width: (form.width - Theme.spacing) / 2
                    text: "Connect"
                    primary: true
                    // Only with a network chosen: an empty list has nothing to join.
                    disabled: form.busy || form.selected_index < 0
                    onButton_up: form._on_connect_button_up()
                }
            }
        }

        Label {
            objectName: "AndroidNote"
            visible: form.android_note_visible
            width: parent.width
            text: "The simulator joins the network; this tablet only follows it."
            color: Theme.text_muted
            font.pixelSize: Theme.font_small
            wrapMode: Text.WordWrap
        }

        Row {
            objectName: "WindowsButtonRow"
            visible: form.windows_row_visible
            spacing: Theme.spacing
            PageButton {
                objectName: "OpenWindowsWifi"
                width: (form.width - Theme.spacing) / 2
                text: "Wi-Fi settings"
                onButton_up: form._on_open_windows_wifi_button_up()
            }
            PageButton {
                objectName: "RetryConnection"
                width: (form.width - Theme.spacing) / 2
                text: "Retry"
                primary: true
                disabled: form.busy
                onButton_up: form._on_retry_button_up()
            }
        }
    }
}
