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

    component PageButton: Button {
        id: button
        property bool primary: false
        property bool danger: false
        width: 300
        height: 88
        contentItem: Text {
            text: button.text
            color: button.primary ? Theme.on_accent : (button.danger ? Theme.danger_text : Theme.text)
            font.pixelSize: 32
            font.bold: button.primary
            horizontalAlignment: Text.AlignHCenter
            verticalAlignment: Text.AlignVCenter
        }
        background: Rectangle {
            radius: 16
            color: button.primary ? (button.pressed ? Theme.accent_pressed : Theme.accent) : (button.pressed ? Theme.button_pressed : Theme.button)
            border.width: button.danger ? 2 : 0
            border.color: Theme.danger_border
        }
    }

    component SectionTitle: Label {
        color: Theme.accent
        font.pixelSize: 24
        font.bold: true
        font.letterSpacing: 5
    }

    component Card: Rectangle {
        radius: 24
        color: Theme.card
        border.color: Theme.surface_raised
        border.width: 2
    }

    component FieldLabel: Label {
        width: 330
        height: 72
        verticalAlignment: Text.AlignVCenter
        color: Theme.text_soft
        font.pixelSize: 32
    }

    component OptionBox: ComboBox {
        id: box
        width: 460
        height: 72
        textRole: "label"
        valueRole: "value"
        font.pixelSize: 32
        contentItem: Text {
            leftPadding: 28
            text: box.displayText
            color: Theme.text
            font: box.font
            verticalAlignment: Text.AlignVCenter
        }
        indicator: Text {
            x: box.width - width - 26
            anchors.verticalCenter: parent.verticalCenter
            text: "\u25BE"
            color: Theme.accent
            font.pixelSize: 32
        }
        background: Rectangle {
            radius: 14
            color: Theme.surface
            border.width: 2
            border.color: box.activeFocus || box.popup.visible ? Theme.accent : Theme.border
        }
        delegate: ItemDelegate {
            required property var modelData
            required property int index
            width: box.width
            height: 76
            contentItem: Text {
                leftPadding: 12
                text: modelData.label
                color: Theme.text
                font.pixelSize: 30
                verticalAlignment: Text.AlignVCenter
            }
            background: Rectangle { color: box.highlightedIndex === index ? Theme.button : Theme.surface }
        }
        popup.background: Rectangle { radius: 14; color: Theme.surface; border.color: Theme.border; border.width: 2 }
    }

    component OnOffToggle: ToggleButton {
        id: toggle
        toggle_mode: true
        width: 128
        height: 68
        Rectangle {
            anchors.fill: parent
            radius: height / 2
            color: toggle.button_pressed ? Theme.accent : Theme.button
            Rectangle {
                width: parent.height - 12
                height: width
                radius: width / 2
                y: 6
                x: toggle.button_pressed ? parent.width - width - 6 : 6
                color: toggle.button_pressed ? Theme.on_accent : Theme.text_muted
            }
        }
    }

    component MatchInput: Column {
        property alias title: caption.text
        property alias hint: note.text
        spacing: 10
        width: 330
        Label { id: caption; color: Theme.text_soft; font.pixelSize: 30 }
        Label { id: note; color: Theme.text_dim; font.pixelSize: 22 }
    }

    // The number field "Text" of a NumberInput takes its range here.
    function set_range(input, min, max, step, value) {
        for (let i = 0; i < input.children.length; ++i) {
            const f = input.children[i]
            if (f.objectName !== "Text") continue
            f.min_value = min
            f.max_value = max
            f.step = step
            f.value = value
        }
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
                font.pixelSize: 140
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
            text: "Match Setup"
            color: Theme.text
            font.pixelSize: 46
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
                    objectName: "ShooterList"
                    width: scroll.width
                    spacing: 14
                }
            }

            ScrollBar {
                objectName: "LeftScrollBar"
                orientation: Qt.Vertical
                policy: ScrollBar.AlwaysOn
                opacity: 0
                width: 14
                anchors { right: parent.right; top: scroll.top; bottom: scroll.bottom }
                contentItem: Rectangle { implicitWidth: 10; radius: 5; color: parent.pressed ? Theme.accent : Theme.scroll_thumb }
                background: Rectangle { radius: 7; color: Theme.surface }
            }

            Button {
                id: addShooter
                objectName: "AddShooter"
                width: parent.width - 26
                height: 96
                anchors { left: parent.left; bottom: parent.bottom }
                contentItem: Text {
                    text: "+  Add Shooter"
                    color: Theme.accent
                    font.pixelSize: 32
                    font.bold: true
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }
                background: Rectangle {
                    radius: 16
                    color: addShooter.pressed ? Theme.button_reverse : "transparent"
                    border.width: 2
                    border.color: Theme.accent
                }
                onReleased: root._on_add_shooter_button_up()
            }
        }
    }

    Card {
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
        MatchInput { id: arrowsCaption; x: 44; y: 76; title: "Arrows per round"; hint: "Each shooter, each round" }
        C.NumberInput {
            objectName: "ArrowCount"
            anchors { left: arrowsCaption.left; top: arrowsCaption.bottom; topMargin: 14 }
            Component.onCompleted: root.set_range(this, 1, 20, 1, 5)
        }
        MatchInput { id: maxCaption; x: 418; y: 76; title: "Arrows in the match"; hint: "0 plays every scene" }
        C.NumberInput {
            objectName: "MaxArrows"
            anchors { left: maxCaption.left; top: maxCaption.bottom; topMargin: 14 }
            Component.onCompleted: root.set_range(this, 0, 100, 1, 0)
        }
        MatchInput { id: timeCaption; x: 792; y: 76; title: "Time limit (minutes)"; hint: "0 means no limit" }
        C.NumberInput {
            objectName: "Maxtime"
            anchors { left: timeCaption.left; top: timeCaption.bottom; topMargin: 14 }
            Component.onCompleted: root.set_range(this, 0, 180, 5, 0)
        }
    }

    Item {
        objectName: "ShooterSettings"
        x: 728
        y: 342
        width: 1128
        height: 546
        z: 5

        Card {
            anchors.fill: parent
        }

        Label {
            objectName: "NoShootersLabel"
            anchors.centerIn: parent
            width: 820
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: "No shooters yet.\nPress Add Shooter to pick archers from the roster or to make a new one."
            color: Theme.text_dim
            font.pixelSize: 34
            lineHeight: 1.25
        }

        Item {
            objectName: "ShooterProfile"
            anchors.fill: parent
            anchors.margins: 40
            visible: false

            SectionTitle {
                id: formTitle
                text: "SHOOTER"
            }

            Row {
                id: nameRow
                objectName: "Name"
                anchors { left: parent.left; top: formTitle.bottom; topMargin: 20 }
                spacing: 20
                FieldLabel { text: "Name" }
                TextField {
                    objectName: "Text"
                    width: 700
                    height: 72
                    maximumLength: 64
                    leftPadding: 24
                    color: Theme.text
                    font.pixelSize: 34
                    selectByMouse: true
                    placeholderText: "Shooter"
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
                FieldLabel { text: "Show target zones" }
                OptionBox { objectName: "Text" }
            }
            Row {
                id: zoomRow
                objectName: "Zoom"
                anchors { left: parent.left; top: vitalsRow.bottom; topMargin: 12 }
                spacing: 20
                FieldLabel { text: "Zoom" }
                OptionBox { objectName: "Text" }
            }
            Row {
                id: pauseRow
                objectName: "PauseBestShot"
                anchors { left: parent.left; top: zoomRow.bottom; topMargin: 12 }
                spacing: 20
                FieldLabel { text: "Pause at best shot" }
                OnOffToggle { objectName: "Text"; anchors.verticalCenter: parent.verticalCenter }
            }
            Row {
                objectName: "SaveShooter"
                anchors { left: parent.left; top: pauseRow.bottom; topMargin: 12 }
                visible: false
                spacing: 20
                FieldLabel { text: "Save to roster" }
                OnOffToggle { objectName: "Text"; anchors.verticalCenter: parent.verticalCenter }
            }

            PageButton {
                objectName: "DeleteButton"
                anchors { right: parent.right; bottom: parent.bottom }
                width: 310
                height: 72
                danger: true
                text: "Remove Shooter"
                onReleased: root._on_delete_button_up()
            }
        }

        PopupPanel {
            id: picker
            objectName: "ShooterSelect"
            close_on_outside_press: true
            z: 100

            Rectangle {
                anchors.fill: parent
                color: Theme.scrim
            }

            Rectangle {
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
                    font.pixelSize: 52
                    font.bold: true
                }

                Label {
                    id: pickHint
                    anchors { left: pickTitle.left; top: pickTitle.bottom; topMargin: 6 }
                    text: "Choose archers from the roster, or make a new shooter."
                    color: Theme.text_muted
                    font.pixelSize: 28
                }

                Scroll_Container {
                    objectName: "Scroll"
                    anchors { left: parent.left; right: parent.right; top: pickHint.bottom; bottom: pickButtons.top
                              leftMargin: 48; rightMargin: 48; topMargin: 32; bottomMargin: 32 }

                    Grid {
                        objectName: "Grid"
                        property real cell_width: (width - 2 * spacing) / 3
                        width: parent.width
                        columns: 3
                        spacing: 22
                    }
                }

                Row {
                    id: pickButtons
                    anchors { right: parent.right; bottom: parent.bottom; rightMargin: 48; bottomMargin: 40 }
                    spacing: 28

                    PageButton {
                        objectName: "CloseButton"
                        text: "Close"
                        onReleased: picker.hide_popup()
                    }
                    PageButton {
                        objectName: "AddNew"
                        text: "+  New Shooter"
                        primary: true
                        width: 340
                        onReleased: root._on_shooter_select_add_new_button_up()
                    }
                }
            }
        }
    }

    Row {
        objectName: "Buttons"
        anchors { right: parent.right; bottom: parent.bottom; rightMargin: 64; bottomMargin: 56 }
        spacing: 28

        PageButton {
            objectName: "HomeButton"
            text: "Home"
            onReleased: root._on_home_button_up()
        }
        PageButton {
            objectName: "DoneButton"
            text: "Done"
            primary: true
            onReleased: root._on_done_button_up()
        }
    }

    MultiplayerSpawner {
        objectName: "ShootersSpawner"
    }

    ConfirmSpawner {
        objectName: "ConfirmSpawner"
        use_name: true
    }

    MultiplayerSynchronizer {
        objectName: "MultiplayerSynchronizer"
    }
}
