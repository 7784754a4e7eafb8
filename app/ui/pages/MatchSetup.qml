pragma ComponentBehavior: Bound

import QtQuick
import QtQuick.Controls
import Velmo
import "../components" as C

// Left: the module and the list of shooters; right: the match settings, the
// selected shooter's form (or the note while nobody is listed), Home and Done.
MatchSetupPage {
    id: root
    width: 1920
    height: 1080

    component SectionTitle: Label {
        color: Theme.accent
        font.pixelSize: Theme.font_section
        font.bold: true
        font.letterSpacing: 5
    }

    component FieldLabel: Label {
        width: 330
        height: 72
        verticalAlignment: Text.AlignVCenter
        color: Theme.text_soft
        font.pixelSize: Theme.font_body
    }

    // A match setting's caption and hint, as the model defines the field.
    component MatchInput: Column {
        id: caption
        required property string key
        readonly property var definition: root.model.definitions[key]
        spacing: 10
        width: 330
        Label { text: caption.definition.label; color: Theme.text_soft; font.pixelSize: Theme.font_caption }
        Label { text: caption.definition.hint; color: Theme.text_dim; font.pixelSize: Theme.font_small }
    }

    // A match setting's number input: the model's value within the field's
    // range; the user's changes go to the page.
    component MatchNumber: C.NumberInput {
        id: number
        required property string key
        readonly property var definition: root.model.definitions[key]
        property NumberField field: null
        Component.onCompleted: {
            for (let i = 0; i < children.length; ++i)
                if (children[i].objectName === "Text") field = children[i] as NumberField
            if (field) field.update_on_text_changed = true
        }
        Binding { target: number.field; when: number.field !== null; property: "min_value"; value: number.definition.min_value }
        Binding { target: number.field; when: number.field !== null; property: "max_value"; value: number.definition.max_value }
        Binding { target: number.field; when: number.field !== null; property: "step"; value: number.definition.step }
        Binding { target: number.field; when: number.field !== null; property: "value"; value: root.model.values[number.key] }
        Connections {
            target: number.field
            function onValue_changed(value: real) { root._on_match_value_edited(number.key, value) }
        }
    }

    // The shooter form's record and a field's definition, as the model gives them.
    readonly property var form: root.model.form
    function definition(key: string): var {
        return root.model.definitions[key]
    }

    MultiplayerSpawner {
        objectName: "ShootersSpawner"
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
        objectName: "Panel"
        x: 64
        y: 56
        width: 600
        height: 968

        Rectangle {
            id: picture
            objectName: "ImageBackdrop"
            width: parent.width
            height: 338
            radius: 20
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.setup_gradient_top }
                GradientStop { position: 1.0; color: Theme.setup_gradient_bottom }
            }
            Label {
                anchors.centerIn: parent
                text: "\u25CE"
                color: Theme.border
                font.pixelSize: Theme.font_shooter_icon
            }
        }

        ModulePicture {
            objectName: "Image"
            anchors.fill: picture
            radius: 20
        }

        Label {
            id: title
            objectName: "Label"
            anchors { left: parent.left; right: parent.right; top: picture.bottom; topMargin: 24 }
            text: root.model.module_title
            color: Theme.text
            font.pixelSize: Theme.font_module_title
            font.bold: true
            elide: Text.ElideRight
        }

        SectionTitle {
            id: listTitle
            anchors { left: parent.left; top: title.bottom; topMargin: 28 }
            text: "SHOOTERS"
        }

        Item {
            objectName: "Menu"
            anchors { left: parent.left; right: parent.right; top: listTitle.bottom; bottom: parent.bottom; topMargin: 18 }

            Scroll_Container {
                id: scroll
                objectName: "Scroll"
                anchors { left: parent.left; right: parent.right; top: parent.top; bottom: addShooter.top
                          rightMargin: 26; bottomMargin: 20 }
                onScroll_started: root._on_scroll_container_scroll_started()
                onScroll_ended: root._on_scroll_container_scroll_ended()

                Column {
                    id: shooterList
                    objectName: "ShooterList"
                    width: scroll.width
                    spacing: 14

                    // Each button is named by its shooter's id, so its path is the same on every peer.
                    Repeater {
                        model: root.model.shooters
                        onItemAdded: (index, item) => root._on_shooter_button_added(item)
                        C.IconButton {
                            required property string shooter_id
                            required property string label
                            required property bool chosen
                            objectName: shooter_id
                            width: shooterList.width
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

            BaseButton {
                id: addShooter
                objectName: "AddShooter"
                width: parent.width - 26
                height: 96
                anchors { left: parent.left; bottom: parent.bottom }
                onButton_up: root._on_add_shooter_button_up()

                Rectangle {
                    anchors.fill: parent
                    radius: Theme.radius_button
                    color: addShooter.down ? Theme.button_reverse : "transparent"
                    border.width: 2
                    border.color: Theme.accent
                }
                Text {
                    anchors.centerIn: parent
                    text: "+  Add Shooter"
                    color: Theme.accent
                    font.pixelSize: Theme.font_body
                    font.bold: true
                }
            }
        }
    }

    C.Card {
        objectName: "MatchSettings"
        x: 728
        y: 56
        width: 1128
        height: 262

        SectionTitle {
            anchors { left: parent.left; top: parent.top; leftMargin: 44; topMargin: 30 }
            text: "MATCH"
        }

        // The inputs are the card's own children: the page finds them as "MatchSettings/<name>".
        MatchInput { id: arrowsCaption; x: 44; y: 76; key: "arrows_per_round" }
        MatchNumber {
            objectName: "ArrowCount"
            key: "arrows_per_round"
            anchors { left: arrowsCaption.left; top: arrowsCaption.bottom; topMargin: 14 }
        }
        MatchInput { id: maxCaption; x: 418; y: 76; key: "max_arrows" }
        MatchNumber {
            objectName: "MaxArrows"
            key: "max_arrows"
            anchors { left: maxCaption.left; top: maxCaption.bottom; topMargin: 14 }
        }
        MatchInput { id: timeCaption; x: 792; y: 76; key: "max_time" }
        MatchNumber {
            objectName: "Maxtime"
            key: "max_time"
            anchors { left: timeCaption.left; top: timeCaption.bottom; topMargin: 14 }
        }
    }

    Item {
        objectName: "ShooterSettings"
        x: 728
        y: 342
        width: 1128
        height: 546
        z: 5

        C.Card {
            anchors.fill: parent
        }

        Label {
            objectName: "NoShootersLabel"
            visible: root.model.no_shooters_visible
            anchors.centerIn: parent
            width: 820
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "No shooters yet.\nPress Add Shooter to pick archers from the roster or to make a new one."
            color: Theme.text_dim
            font.pixelSize: Theme.font_button
            lineHeight: 1.25
        }

        Item {
            objectName: "ShooterProfile"
            anchors.fill: parent
            anchors.margins: 40
            visible: root.model.form_visible

            Connections {
                target: root.model
                function onCaret_requested(key: string, column: int) { if (nameField.activeFocus) nameField.cursorPosition = column }
            }
            Connections {
                target: root
                function onName_focus_requested() {
                    nameField.forceActiveFocus()
                    nameField.selectAll()
                }
            }

            SectionTitle {
                id: formTitle
                text: "SHOOTER"
            }

            Row {
                id: nameRow
                objectName: "Name"
                anchors { left: parent.left; top: formTitle.bottom; topMargin: 20 }
                spacing: 20
                FieldLabel { text: root.definition("name").label }
                TextField {
                    id: nameField
                    objectName: "Text"
                    text: root.form.name
                    onTextEdited: root._on_text_text_changed(text, cursorPosition)
                    onActiveFocusChanged: root._on_name_focus_changed(activeFocus)
                    width: 700
                    height: 72
                    maximumLength: root.definition("name").max_value
                    leftPadding: 24
                    color: Theme.text
                    font.pixelSize: Theme.font_button
                    selectByMouse: true
                    placeholderText: root.definition("name").hint
                    placeholderTextColor: Theme.scroll_thumb
                    verticalAlignment: Text.AlignVCenter
                    background: Rectangle {
                        radius: 14
                        color: Theme.surface
                        border.width: 2
                        border.color: parent.activeFocus ? Theme.accent : Theme.border
                    }
                }
            }
            Row {
                id: vitalsRow
                objectName: "Vitals"
                anchors { left: parent.left; top: nameRow.bottom; topMargin: 12 }
                spacing: 20
                FieldLabel { text: root.definition("vitals").label }
                C.OptionBox {
                    id: vitalsBox
                    objectName: "Text"
                    model: root.definition("vitals").options
                    textRole: "label"
                    valueRole: "value"
                    currentIndex: vitalsBox.row_of(root.form.vitals)
                    onActivated: index => root._on_vitals_item_selected(index)
                }
            }
            Row {
                id: zoomRow
                objectName: "Zoom"
                anchors { left: parent.left; top: vitalsRow.bottom; topMargin: 12 }
                spacing: 20
                FieldLabel { text: root.definition("zoom").label }
                C.OptionBox {
                    id: zoomBox
                    objectName: "Text"
                    model: root.definition("zoom").options
                    textRole: "label"
                    valueRole: "value"
                    currentIndex: zoomBox.row_of(root.form.zoom)
                    onActivated: index => root._on_zoom_item_selected(index)
                }
            }
            Row {
                id: pauseRow
                objectName: "PauseBestShot"
                anchors { left: parent.left; top: zoomRow.bottom; topMargin: 12 }
                spacing: 20
                FieldLabel { text: root.definition("pause_on_best").label }
                C.OnOffToggle {
                    objectName: "Text"
                    anchors.verticalCenter: parent.verticalCenter
                    button_pressed: root.form.pause_on_best
                    onToggled: on => root._on_pause_best_toggled(on)
                }
            }
            Row {
                objectName: "SaveShooter"
                anchors { left: parent.left; top: pauseRow.bottom; topMargin: 12 }
                visible: root.form.is_new
                spacing: 20
                FieldLabel { text: root.definition("save_shooter").label }
                C.OnOffToggle {
                    objectName: "Text"
                    anchors.verticalCenter: parent.verticalCenter
                    button_pressed: root.form.save_shooter
                    onToggled: on => root._on_save_shooter_toggled(on)
                }
            }

            C.PageButton {
                objectName: "DeleteButton"
                anchors { right: parent.right; bottom: parent.bottom }
                width: Math.max(310, text_width + 2 * Theme.spacing_large)
                height: 72
                danger: true
                text: "Remove Shooter"
                onButton_up: root._on_delete_button_up()
            }
        }

        PopupPanel {
            id: picker
            objectName: "ShooterSelect"
            close_on_outside_press: true
            panel: pickerPanel
            z: 100

            Rectangle {
                anchors.fill: parent
                color: Theme.scrim
            }

            Rectangle {
                id: pickerPanel
                objectName: "Panel"
                width: 1240
                height: 840
                anchors.centerIn: parent
                radius: 28
                color: Theme.surface
                border.color: Theme.border
                border.width: 2

                Label {
                    id: pickTitle
                    anchors { left: parent.left; top: parent.top; leftMargin: 48; topMargin: 40 }
                    text: "Add Shooters"
                    color: Theme.text
                    font.pixelSize: Theme.font_popup_title
                    font.bold: true
                }

                Label {
                    id: pickHint
                    anchors { left: pickTitle.left; top: pickTitle.bottom; topMargin: 6 }
                    text: "Choose archers from the roster, or make a new shooter."
                    color: Theme.text_muted
                    font.pixelSize: Theme.font_hint
                }

                Scroll_Container {
                    objectName: "Scroll"
                    anchors { left: parent.left; right: parent.right; top: pickHint.bottom; bottom: pickButtons.top
                              leftMargin: 48; rightMargin: 48; topMargin: 32; bottomMargin: 32 }

                    Grid {
                        id: pickerGrid
                        objectName: "Grid"
                        property real cell_width: (width - 2 * spacing) / 3
                        width: parent.width
                        columns: 3
                        spacing: 22

                        Repeater {
                            model: root.model.picker_shooters
                            onItemAdded: (index, item) => root._on_shooter_button_added(item)
                            C.IconButton {
                                required property string shooter_id
                                required property string label
                                objectName: shooter_id
                                width: pickerGrid.cell_width
                                label_text: label
                                icon_path: "assets/images/icons/square"
                                show_initial: true
                                onButton_up: root._on_shooter_select_button_up(shooter_id)
                            }
                        }
                    }
                }

                Row {
                    id: pickButtons
                    anchors { right: parent.right; bottom: parent.bottom; rightMargin: 48; bottomMargin: 40 }
                    spacing: 28

                    C.PageButton {
                        objectName: "CloseButton"
                        text: "Close"
                        height: 88
                        onButton_up: picker.hide_popup()
                    }
                    C.PageButton {
                        objectName: "AddNew"
                        text: "+  New Shooter"
                        primary: true
                        width: 340
                        height: 88
                        onButton_up: root._on_shooter_select_add_new_button_up()
                    }
                }
            }
        }
    }

    Row {
        objectName: "Buttons"
        anchors { right: parent.right; bottom: parent.bottom; rightMargin: 64; bottomMargin: 56 }
        spacing: 28

        C.PageButton {
            objectName: "HomeButton"
            text: "Home"
            height: 88
            onButton_up: root._on_home_button_up()
        }
        C.PageButton {
            objectName: "DoneButton"
            text: "Done"
            primary: true
            height: 88
            onButton_up: root._on_done_button_up()
        }
    }

    ConfirmSpawner {
        objectName: "ConfirmSpawner"
        use_name: true
    }
}
