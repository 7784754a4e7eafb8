import QtQuick
import QtQuick.Controls
import Velmo
import "../components" as C

// The menu of the five panels on the left, the active panel beside it, and
// Done, Reset and Quit along the bottom.
SettingsPage {
    id: root
    width: 1920
    height: 1080

    Rectangle {
        objectName: "Background"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.background_top }
            GradientStop { position: 1.0; color: Theme.background_bottom }
        }
    }

    Label {
        objectName: "Title"
        x: Theme.margin
        y: 36
        text: "Settings"
        color: Theme.text
        font.pixelSize: Theme.font_heading
        font.bold: true
    }

    Item {
        objectName: "Panel"
        x: Theme.margin
        y: 140
        width: Theme.button_width
        height: 760

        Column {
            objectName: "Menu"
            spacing: Theme.spacing
            C.PageButton { objectName: "Timing"; text: "Timing"; disabled: root.model.active_panel === "Timing"; onButton_up: root._on_timing_button_up() }
            C.PageButton { objectName: "Calibration"; text: "Calibration"; disabled: root.model.active_panel === "Calibration"; onButton_up: root._on_calibration_button_up() }
            C.PageButton { objectName: "Remote"; text: "Remote"; disabled: root.model.active_panel === "Remote"; onButton_up: root._on_remote_button_up() }
            C.PageButton { objectName: "Sensor"; text: "Sensor"; disabled: root.model.active_panel === "Sensor"; onButton_up: root._on_sensor_button_up() }
            C.PageButton { objectName: "Info"; text: "Info"; disabled: root.model.active_panel === "Info"; onButton_up: root._on_info_button_up() }
        }
    }

    Column {
        objectName: "Timing"
        x: 460
        y: 140
        spacing: Theme.spacing
        C.SettingsNumberRow {
            objectName: "ShotLoadingTime"; model: root.model; key: "shotLoadingTime"
            onEdited: (value) => root._on_field_changed(key, value)
        }
        C.SettingsNumberRow {
            objectName: "PostShotTime"; model: root.model; key: "postShotTime"
            onEdited: (value) => root._on_field_changed(key, value)
        }
        C.SettingsNumberRow {
            objectName: "MidRoundScoreTime"; model: root.model; key: "midRoundScoreTime"
            onEdited: (value) => root._on_field_changed(key, value)
        }
        C.SettingsToggleRow {
            objectName: "DisablePostRoundTimer"; model: root.model; key: "autoContinuePostRoundScore"
            onToggled_by_user: (on) => root._on_field_changed(key, on)
        }
        C.SettingsNumberRow {
            objectName: "PostRoundScoreTime"; model: root.model; key: "postRoundScoreTime"
            visible: root.model.post_round_time_visible
            onEdited: (value) => root._on_field_changed(key, value)
        }
    }

    Column {
        objectName: "Calibration"
        x: 460
        y: 140
        visible: false
        spacing: Theme.spacing
        C.SettingsToggleRow {
            objectName: "Remember"; model: root.model; key: "rememberCalibration"
            onToggled_by_user: (on) => root._on_field_changed(key, on)
        }
        C.SettingsNumberRow {
            objectName: "GridRows"; model: root.model; key: "calibrationGridRows"
            onEdited: (value) => root._on_field_changed(key, value)
        }
        C.SettingsNumberRow {
            objectName: "GridColumns"; model: root.model; key: "calibrationGridColumns"
            onEdited: (value) => root._on_field_changed(key, value)
        }
        Row {
            objectName: "CalibrationButtons"
            spacing: Theme.spacing
            C.PageButton { objectName: "Calibrate"; text: "Calibrate"; primary: true; onButton_up: root._on_calibrate_button_up() }
            C.PageButton { objectName: "TestCalibration"; width: 380; text: "Test calibration"; onButton_up: root._on_test_calibration_button_up() }
        }
    }

    Column {
        objectName: "Remote"
        x: 460
        y: 140
        visible: false
        spacing: Theme.spacing
        C.SettingsToggleRow {
            objectName: "EnableDiscovery"; model: root.model; key: "discoveryEnabled"
            onToggled_by_user: (on) => root._on_enable_discovery_toggled(on)
        }
        C.SettingsNumberRow {
            objectName: "DiscoveryPort"; model: root.model; key: "broadcastPort"
            onEdited: (value, caret) => root._on_discovery_port_value_changed(value, caret)
        }
        C.SettingsNumberRow {
            objectName: "DownloadPort"; model: root.model; key: "httpPort"
            onEdited: (value, caret) => root._on_download_port_value_changed(value, caret)
        }
        C.SettingsNumberRow {
            objectName: "ComPort"; model: root.model; key: "serverPort"
            onEdited: (value, caret) => root._on_com_port_value_changed(value, caret)
        }
        Column {
            objectName: "QRColumn"
            visible: root.qr_column_visible
            spacing: Theme.spacing_small
            Row {
                objectName: "QRRow"
                spacing: Theme.spacing
                visible: root.installer_available
                QrCodeView {
                    objectName: "APKDownloadQR"
                    width: 300
                    height: 300
                    image: root.qr_picture
                }
                C.PageButton {
                    objectName: "CycleIP"
                    anchors.verticalCenter: parent.verticalCenter
                    text: "Next address"
                    onButton_up: root._on_cycle_ip_button_up()
                }
            }
            Label {
                objectName: "QRUrl"
                visible: root.installer_available
                text: root.qr_url
                color: Theme.text_soft
                font.pixelSize: Theme.font_small
            }
            Label {
                objectName: "QRMissing"
                visible: !root.installer_available
                text: "The remote installer is not on this simulator."
                color: Theme.text_muted
                font.pixelSize: Theme.font_small
            }
        }
    }

    Column {
        objectName: "Sensor"
        x: 460
        y: 140
        visible: false
        spacing: Theme.spacing
        C.SettingsOptionRow {
            objectName: "ArrowType"; model: root.model; key: "arrowTypeIndex"
            onPicked: (value) => root._on_field_changed(key, value)
        }
        C.SettingsNumberRow {
            objectName: "SampleTime"; model: root.model; key: "sampleTime"
            onEdited: (value) => root._on_field_changed(key, value)
        }
        C.SettingsNumberRow {
            objectName: "OutlierThreshold"; model: root.model; key: "outlierThreshold"
            onEdited: (value) => root._on_field_changed(key, value)
        }
    }

    Column {
        objectName: "Info"
        x: 460
        y: 140
        visible: false
        spacing: Theme.spacing
        C.SettingsTextRow {
            objectName: "Name"; model: root.model; key: "serverName"
            onEdited: (text, caret) => root._on_server_name_text_changed(text, caret)
        }
        Row {
            objectName: "IP"
            spacing: Theme.spacing
            C.SettingsRowLabel { text: "Local address" }
            C.SettingsRowLabel { objectName: "Text"; text: root.local_ip; color: Theme.text_soft }
        }
        Row {
            objectName: "Version"
            spacing: Theme.spacing
            C.SettingsRowLabel { text: "Version" }
            C.SettingsRowLabel { objectName: "Text"; text: root.version_text; color: Theme.text_soft }
        }
    }

    Row {
        objectName: "Buttons"
        x: Theme.margin
        y: 1080 - Theme.margin - Theme.button_height
        spacing: Theme.spacing_large
        C.PageButton { objectName: "Done"; text: "Done"; primary: true; onButton_up: root._on_done_button_up() }
        C.PageButton { objectName: "Reset"; text: "Reset"; onButton_up: root._on_reset_button_up() }
        C.PageButton { objectName: "Quit"; text: "Quit"; danger: true; onButton_up: root._on_quit_button_up() }
    }

    ConfirmSpawner {
        objectName: "ConfirmSpawner"
    }
}
