pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmo
import "../components" as C

// Left: the roster as a list with its side bar and Add; right: the selected
// shooter's settings with Delete; Done below.
ShootersPage {
    id: root
    // Not "Shooters": the roster service beside it under Main has that name.
    objectName: "ShootersPage"
    width: 1920
    height: 1080

    component SectionTitle: Label {
        color: Theme.accent
        font.pixelSize: Theme.font_section
        font.bold: true
        font.letterSpacing: 5
    }

    component FieldLabel: Label {
        width: 380
        height: 72
        verticalAlignment: Text.AlignVCenter
        color: Theme.text_soft
        font.pixelSize: Theme.font_body
    }

    function index_of(options, value) {
        return options.findIndex(o => o.value === value)
    }

    Rectangle {
        objectName: "Background"
        anchors.fill: parent
        gradient: Gradient {
            GradientStop { position: 0.0; color: Theme.background_top }
            GradientStop { position: 1.0; color: Theme.background_bottom }
        }
    }

    Item {
        objectName: "List"
        x: 64
        y: 56
        width: 640
        height: 968

        SectionTitle {
            id: listTitle
            text: "SHOOTERS"
        }

        Scroll_Container {
            id: scroll
            objectName: "Scroll"
            hide_bars: true
            anchors { left: parent.left; right: parent.right; top: listTitle.bottom; bottom: addShooter.top
                      topMargin: 18; rightMargin: 26; bottomMargin: 20 }
            onScroll_started: root._on_scroll_container_scroll_started()
            onScroll_ended: root._on_scroll_container_scroll_ended()
            onScrolled: show_rows()
            onHeightChanged: show_rows()
            Component.onCompleted: show_rows()

            function show_rows() { root.visible_shooters.show(scroll_vertical, height, shooterList.pitch) }

            // Buttons are made only for the rows in sight (and a few around
            // them), each placed at its row: a long roster opens at once.
            Item {
                id: shooterList
                objectName: "ShooterList"
                readonly property real spacing: 14
                readonly property real pitch: 96 + spacing
                width: scroll.width
                height: Math.max(0, root.model.shooters.count * pitch - spacing)

                // Each button is named by its shooter's id, so its path is the same on every peer.
                Repeater {
                    model: root.visible_shooters
                    onItemAdded: (index, item) => root._on_shooter_button_added(item)
                    C.IconButton {
                        required property int index
                        required property string shooter_id
                        required property string label
                        required property bool chosen
                        objectName: shooter_id
                        y: root.visible_shooters.revision >= 0 ? root.visible_shooters.source_row(index) * shooterList.pitch : 0
                        width: shooterList.width
                        height: 96
                        label_text: label
                        icon_path: "assets/images/icons/square"
                        show_initial: true
                        radio_button: true
                        // The selected shooter's button is disabled: its selected look.
                        disabled: chosen
                        onState_changed: refresh_initial_color()
                        onButton_up: root._on_shooter_button_up(shooter_id)
                    }
                }
            }
        }

        ListScrollBarLink {
            id: scrollLink
            list: scroll
        }

        ScrollBar {
            id: leftBar
            objectName: "LeftScrollBar"
            orientation: Qt.Vertical
            policy: ScrollBar.AlwaysOn
            opacity: root.model.scroll_bar_shown ? 1 : 0
            size: scrollLink.size
            position: scrollLink.position
            onPositionChanged: scrollLink.bar_moved(position)
            onPressedChanged: scrollLink.dragging = pressed
            width: 14
            anchors { right: parent.right; top: scroll.top; bottom: scroll.bottom }
            contentItem: Rectangle { implicitWidth: 10; radius: 5; color: leftBar.pressed ? Theme.accent : Theme.scroll_thumb }
            background: Rectangle { radius: 7; color: Theme.surface }
        }

        C.PageButton {
            id: addShooter
            objectName: "AddButton"
            width: parent.width - 26
            height: 96
            anchors { left: parent.left; bottom: parent.bottom }
            text: "+  Add Shooter"
            onButton_up: root._on_add_button_up()
        }
    }

    Item {
        objectName: "ShooterSettings"
        x: 768
        y: 56
        width: 1088
        height: 800
        visible: root.model.form_visible

        Connections {
            target: root.model
            function onName_caret_requested(column) { nameField.cursorPosition = column }
            function onName_focus_requested() {
                nameField.forceActiveFocus()
                nameField.selectAll()
            }
        }

        C.Card {
            anchors.fill: parent
        }

        SectionTitle {
            id: formTitle
            x: 48
            y: 40
            text: "SHOOTER"
        }

        Row {
            id: nameRow
            objectName: "Name"
            anchors { left: formTitle.left; top: formTitle.bottom; topMargin: 24 }
            spacing: 20
            FieldLabel { text: "Name" }
            TextField {
                id: nameField
                objectName: "Text"
                text: root.model.form_name
                onTextEdited: root._on_name_text_edited(text, cursorPosition)
                onActiveFocusChanged: root._on_name_focus_changed(activeFocus)
                width: 600
                height: 72
                maximumLength: root.model.max_name_length
                leftPadding: 24
                color: Theme.text
                font.pixelSize: Theme.font_button
                selectByMouse: true
                placeholderText: "Shooter"
                placeholderTextColor: Theme.scroll_thumb
                verticalAlignment: Text.AlignVCenter
                background: Rectangle {
                    radius: 14
                    color: Theme.surface
                    border.width: 2
                    border.color: nameField.activeFocus ? Theme.accent : Theme.border
                }
            }
        }
        Row {
            id: vitalsRow
            objectName: "Vitals"
            anchors { left: formTitle.left; top: nameRow.bottom; topMargin: 16 }
            spacing: 20
            FieldLabel { text: "Show target zones" }
            C.OptionBox {
                objectName: "Text"
                id: vitalsBox
                model: root.model.vitals_options
                textRole: "label"
                valueRole: "value"
                currentIndex: root.index_of(root.model.vitals_options, root.model.form_vitals)
                onActivated: index => root._on_field_changed("vitals", vitalsBox.valueAt(index))
            }
        }
        Row {
            id: zoomRow
            objectName: "Zoom"
            anchors { left: formTitle.left; top: vitalsRow.bottom; topMargin: 16 }
            spacing: 20
            FieldLabel { text: "Zoom" }
            C.OptionBox {
                objectName: "Text"
                id: zoomBox
                model: root.model.zoom_options
                textRole: "label"
                valueRole: "value"
                currentIndex: root.index_of(root.model.zoom_options, root.model.form_zoom)
                onActivated: index => root._on_field_changed("zoom", zoomBox.valueAt(index))
            }
        }
        Row {
            id: pauseRow
            objectName: "PauseBestShot"
            anchors { left: formTitle.left; top: zoomRow.bottom; topMargin: 16 }
            spacing: 20
            FieldLabel { text: "Pause at best shot" }
            C.OnOffToggle {
                objectName: "Text"
                anchors.verticalCenter: parent.verticalCenter
                button_pressed: root.model.form_pause_on_best
                onToggled: on => root._on_field_changed("pause_on_best", on)
            }
        }
        FieldLabel {
            id: arrowsLabel
            anchors { left: formTitle.left; top: pauseRow.bottom; topMargin: 16 }
            text: "Arrows per round"
        }
        // Its number field "Text" shows the model's count and reports the user's.
        C.NumberInput {
            id: arrowCount
            objectName: "ArrowCount"
            anchors { left: arrowsLabel.right; leftMargin: 20; verticalCenter: arrowsLabel.verticalCenter }
            property NumberField field: null
            function show() { if (field) field.value = root.model.form_arrow_count }
            Component.onCompleted: {
                for (let i = 0; i < children.length; ++i)
                    if (children[i].objectName === "Text") field = children[i] as NumberField
                if (!field) return
                field.min_value = root.model.arrow_count_min
                field.max_value = root.model.arrow_count_max
                field.step = 1
                field.update_on_text_changed = true
                show()
                field.value_changed.connect(value => root._on_field_changed("default_arrow_count", value))
            }
            Connections {
                target: root.model
                function onForm_changed() { arrowCount.show() }
            }
        }
        Row {
            objectName: "EnableInQuickShoot"
            anchors { left: formTitle.left; top: arrowsLabel.bottom; topMargin: 16 }
            spacing: 20
            FieldLabel { text: "Offer for Quick Shoot" }
            C.OnOffToggle {
                objectName: "Text"
                anchors.verticalCenter: parent.verticalCenter
                button_pressed: root.model.form_quick_shoot
                onToggled: on => root._on_field_changed("quick_shoot", on)
            }
        }

        C.PageButton {
            objectName: "DeleteButton"
            anchors { right: parent.right; bottom: parent.bottom; rightMargin: 48; bottomMargin: 40 }
            width: 360
            height: 72
            danger: true
            text: "Delete Shooter"
            onButton_up: root._on_delete_button_up()
        }
    }

    C.PageButton {
        objectName: "DoneButton"
        anchors { right: parent.right; bottom: parent.bottom; rightMargin: 64; bottomMargin: 56 }
        text: "Done"
        primary: true
        height: 88
        onButton_up: root._on_done_button_up()
    }

    // One deletion question at a time.
    ConfirmSpawner {
        objectName: "ConfirmSpawner"
        use_name: true
    }
}
