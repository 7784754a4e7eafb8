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
            C.PageButton { objectName: "Timing"; text: "Timing"; disabled: root.active_panel === "Timing"; onButton_up: root._on_timing_button_up() }
            C.PageButton { objectName: "Calibration"; text: "Calibration"; disabled: root.active_panel === "Calibration"; onButton_up: root._on_calibration_button_up() }
            C.PageButton { objectName: "Remote"; text: "Remote"; disabled: root.active_panel === "Remote"; onButton_up: root._on_remote_button_up() }
            C.PageButton { objectName: "Sensor"; text: "Sensor"; disabled: root.active_panel === "Sensor"; onButton_up: root._on_sensor_button_up() }
            C.PageButton { objectName: "Info"; text: "Info"; disabled: root.active_panel === "Info"; onButton_up: root._on_info_button_up() }
        }
    }

    Column {
        objectName: "Timing"
        x: 460
        y: 140
        spacing: Theme.spacing
        C.SettingsNumberRow {
            objectName: "ShotLoadingTime"; page: root; key: "shotLoadingTime"; label: "Loading time before each shot (s)"
            min_value: 0.1; max_value: 60; step: 0.1
            onEdited: (value) => root._on_field_changed(key, value)
        }
        C.SettingsNumberRow {
            objectName: "PostShotTime"; page: root; key: "postShotTime"; label: "Scene time after the shot (s)"
            min_value: 0.1; max_value: 60; step: 0.1
            onEdited: (value) => root._on_field_changed(key, value)
        }
        C.SettingsNumberRow {
            objectName: "MidRoundScoreTime"; page: root; key: "midRoundScoreTime"; label: "Score time after each shot (s)"
            min_value: 0.1; max_value: 120; step: 0.1
            onEdited: (value) => root._on_field_changed(key, value)
        }
        C.SettingsToggleRow {
            objectName: "DisablePostRoundTimer"; page: root; key: "autoContinuePostRoundScore"; label: "Continue after the round by itself"
            onToggled_by_user: (on) => root._on_field_changed(key, on)
        }
        C.SettingsNumberRow {
            objectName: "PostRoundScoreTime"; page: root; key: "postRoundScoreTime"; label: "Score time after the round (s)"
            visible: root.post_round_time_visible
            min_value: 0.1; max_value: 600; step: 0.1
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
            objectName: "Remember"; page: root; key: "rememberCalibration"; label: "Remember the calibration"
            onToggled_by_user: (on) => root._on_field_changed(key, on)
        }
        C.SettingsNumberRow {
            objectName: "GridRows"; page: root; key: "calibrationGridRows"; label: "Rows of targets"
            min_value: 2; max_value: 10; step: 1
            onEdited: (value) => root._on_field_changed(key, value)
        }
        C.SettingsNumberRow {
            objectName: "GridColumns"; page: root; key: "calibrationGridColumns"; label: "Columns of targets"
            min_value: 2; max_value: 10; step: 1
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
            objectName: "EnableDiscovery"; page: root; key: "discoveryEnabled"; label: "Announce on the local network"
            onToggled_by_user: (on) => root._on_enable_discovery_toggled(on)
        }
        C.SettingsNumberRow {
            objectName: "DiscoveryPort"; page: root; key: "broadcastPort"; label: "Discovery port"
            min_value: 1024; max_value: 65535; step: 1
            onEdited: (value, caret) => root._on_discovery_port_value_changed(value, caret)
        }
        C.SettingsNumberRow {
            objectName: "DownloadPort"; page: root; key: "httpPort"; label: "Download port"
            min_value: 1024; max_value: 65535; step: 1
            onEdited: (value, caret) => root._on_download_port_value_changed(value, caret)
        }
        C.SettingsNumberRow {
            objectName: "ComPort"; page: root; key: "serverPort"; label: "Communication port"
            min_value: 1024; max_value: 65535; step: 1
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
            objectName: "ArrowType"; page: root; key: "arrowTypeIndex"; label: "Arrow type"
            model: ["Carbon", "Aluminium", "Wood", "Crossbow bolt"]
            onPicked: (index) => root._on_field_changed(key, index)
        }
        C.SettingsNumberRow {
            objectName: "SampleTime"; page: root; key: "sampleTime"; label: "Sample time (s)"
            min_value: 0.01; max_value: 2; step: 0.01
            onEdited: (value) => root._on_field_changed(key, value)
        }
        C.SettingsNumberRow {
            objectName: "OutlierThreshold"; page: root; key: "outlierThreshold"; label: "Outlier threshold"
            min_value: 0; max_value: 100; step: 0.1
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
            objectName: "Name"; page: root; key: "serverName"; label: "Simulator name"
            maximum_length: 64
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
