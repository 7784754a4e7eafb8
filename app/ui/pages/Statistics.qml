import QtQuick
import QtQuick.Controls
import Velmo
import "../components" as C

// Filters along the top, the four figures, the line of further figures and
// the chart of the average match score per day.
StatsPage {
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

    MultiplayerSynchronizer {
        objectName: "Sync"
        onSynchronized: root._on_synchronized()
    }

    Label {
        objectName: "Title"
        x: Theme.margin
        y: 36
        text: "Statistics"
        color: Theme.text
        font.pixelSize: Theme.font_heading
        font.bold: true
    }

    Row {
        objectName: "Filters"
        x: Theme.margin
        y: 120
        spacing: 28

        C.DatePicker {
            objectName: "DatePicker"
            is_date_range: true
            label_text: "Dates"
        }

        Column {
            spacing: 8
            Label { text: "Shooter"; color: Theme.text_soft; font.pixelSize: Theme.font_small }
            C.OptionBox {
                objectName: "Shooter"
                width: 320
                model: root.model.shooter_options
                currentIndex: root.model.shooter_index
                onActivated: (index) => root._on_shooter_selected(index)
            }
        }
        Column {
            spacing: 8
            Label { text: "Module"; color: Theme.text_soft; font.pixelSize: Theme.font_small }
            C.OptionBox {
                objectName: "Module"
                width: 340
                model: root.model.module_options
                currentIndex: root.model.module_index
                onActivated: (index) => root._on_module_selected(index)
            }
        }
        Column {
            spacing: 8
            Label { text: "Type"; color: Theme.text_soft; font.pixelSize: Theme.font_small }
            C.OptionBox {
                objectName: "ModuleType"
                width: 300
                model: root.model.module_type_options
                currentIndex: root.model.module_type_index
                onActivated: (index) => root._on_module_type_selected(index)
            }
        }
        Column {
            spacing: 8
            Label { text: "Hide Edits"; color: Theme.text_soft; font.pixelSize: Theme.font_small }
            C.OnOffToggle {
                objectName: "HideEdits"
                button_pressed: root.model.hide_edits
                onToggled: on => root._on_hide_edits_toggled(on)
            }
        }
    }

    Row {
        objectName: "Metrics"
        x: Theme.margin
        y: 270
        spacing: 40
        C.MetricLarge { objectName: "MatchCount"; metric_name: "Matches"; metric_value: root.model.match_count_text }
        C.MetricLarge { objectName: "ShotCount"; metric_name: "Shots"; metric_value: root.model.shot_count_text }
        C.MetricLarge { objectName: "TotalScore"; metric_name: "Total Score"; metric_value: root.model.total_score_text }
        C.MetricLarge { objectName: "HitRate"; metric_name: "Hit Rate"; metric_value: root.model.hit_rate_text }
    }

    RichTextLabel {
        objectName: "HitsMisses"
        x: Theme.margin
        y: 490
        width: 1800
        height: 48
        text: root.model.hits_misses_text
        color: Theme.text_light
        font.pixelSize: Theme.font_small
    }

    SimpleLineChart {
        objectName: "Chart"
        x: Theme.margin
        y: 560
        width: 1800
        height: 380
        visible: root.model.chart_visible
    }

    C.PageButton {
        objectName: "HomeButton"
        x: Theme.margin
        y: 970
        width: 260
        height: 80
        text: "Home"
        onButton_up: root._on_home_button_up()
    }
    C.PageButton {
        objectName: "ResetButton"
        x: 1920 - Theme.margin - width
        y: 970
        width: 260
        height: 80
        text: "Reset"
        onButton_up: root._on_reset_button_up()
    }
}
