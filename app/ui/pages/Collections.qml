import QtQuick
import QtQuick.Controls
import Velmo
import "../components" as C

// The side menu (Scenes, Preview, Info) with Done and Back under it, and the
// three panels to its right: the module rows of scenes to tick, the ticked
// scenes in order, and the collection's details with its two pictures.
CollectionsPage {
    id: root
    width: 1920
    height: 1080

    component FieldLabel: Label {
        color: Theme.text_soft
        font.pixelSize: Theme.font_label
    }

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
        text: root.model.title_text
        color: Theme.text
        font.pixelSize: Theme.font_heading
        font.bold: true
    }

    Column {
        objectName: "Menu"
        x: Theme.margin
        y: 160
        spacing: Theme.spacing
        C.PageButton { objectName: "Scenes"; text: "Scenes"; disabled: root.model.panel === "Scenes"; onButton_up: root._on_scenes_button_up() }
        C.PageButton { objectName: "Preview"; text: "Preview"; disabled: root.model.panel === "Preview"; onButton_up: root._on_preview_button_up() }
        C.PageButton { objectName: "Info"; text: "Info"; disabled: root.model.panel === "Info"; onButton_up: root._on_info_button_up() }
    }

    Column {
        objectName: "Buttons"
        x: Theme.margin
        y: 1080 - Theme.margin - 2 * Theme.button_height - Theme.spacing
        spacing: Theme.spacing
        C.PageButton { objectName: "Done"; text: root.model.done_text; primary: true; onButton_up: root._on_done_button_up() }
        C.PageButton { objectName: "Back"; text: "Back"; onButton_up: root._on_back_button_up() }
    }

    Item {
        objectName: "Scenes"
        x: Theme.collections_panel_x
        y: 140
        width: root.width - x - Theme.margin
        height: 1080 - y - Theme.margin

        Scroll_Container {
            objectName: "Scroll"
            anchors.fill: parent
            hide_bars: false
            Column {
                objectName: "Rows"
                width: parent.width
                spacing: Theme.spacing_large
            }
        }

        Label {
            anchors.centerIn: parent
            visible: !root.has_scene_rows
            text: "No photo or video module is installed"
            color: Theme.text_faint
            font.pixelSize: Theme.font_body
        }
    }

    Item {
        objectName: "Preview"
        visible: false
        x: Theme.collections_panel_x
        y: 140
        width: root.width - x - Theme.margin
        height: 1080 - y - Theme.margin

        C.HomeModuleRow {
            objectName: "Row"
            width: parent.width
            show_test_modules: true
            show_favorite_toggle: false
            title: root.model.preview_label
        }

        Label {
            y: 380
            width: parent.width
            wrapMode: Text.WordWrap
            text: "Scenes play in the order in which they were ticked. Untick a scene here to take it out."
            color: Theme.text_muted
            font.pixelSize: Theme.font_small
        }
    }

    Item {
        objectName: "Info"
        visible: false
        x: Theme.collections_panel_x
        y: 140
        width: root.width - x - Theme.margin
        height: 1080 - y - Theme.margin

        FieldLabel { id: nameLabel; text: "Name" }
        C.TextLine {
            id: nameField
            objectName: "Name"
            anchors { top: nameLabel.bottom; topMargin: Theme.spacing_small }
            width: Theme.collections_field_width
            maximumLength: root.model.name_max_length
            leftPadding: Theme.spacing
            placeholderText: "Collection name"
            text: root.model.collection_name
            onTextEdited: root._on_name_edited(text, cursorPosition)
            onActiveFocusChanged: root.model.set_focus("name", activeFocus)
        }

        FieldLabel { id: descriptionLabel; anchors { top: nameField.bottom; topMargin: Theme.spacing_large } text: "Description" }
        TextArea {
            id: descriptionField
            objectName: "Field"
            anchors { top: descriptionLabel.bottom; topMargin: Theme.spacing_small }
            width: Theme.collections_field_width
            height: 300
            wrapMode: TextEdit.Wrap
            color: Theme.text
            placeholderText: "What this collection is for"
            placeholderTextColor: Theme.text_muted
            font.pixelSize: Theme.font_body
            padding: Theme.spacing
            text: root.model.collection_description
            onTextChanged: root._on_description_edited(text, cursorPosition)
            onActiveFocusChanged: root.model.set_focus("description", activeFocus)
            background: Rectangle {
                radius: Theme.radius_button
                color: Theme.surface
                border.width: 2
                border.color: descriptionField.activeFocus ? Theme.accent : Theme.border
            }
        }

        FieldLabel { id: favoriteLabel; anchors { top: descriptionField.bottom; topMargin: Theme.spacing_large } text: "Add to favorites" }
        C.OnOffToggle {
            objectName: "AddToFavorites"
            anchors { top: favoriteLabel.bottom; topMargin: Theme.spacing_small }
            button_pressed: root.model.favorite
            onToggled: on => root._on_favorite_toggled(on)
        }

        FieldLabel { id: coverLabel; x: Theme.collections_pictures_x; text: "Cover" }
        Rectangle {
            x: Theme.collections_pictures_x
            anchors { top: coverLabel.bottom; topMargin: Theme.spacing_small }
            width: Theme.collections_cover_width
            height: Theme.collections_cover_width * 9 / 16
            radius: Theme.radius_card
            color: Theme.surface
            Label {
                anchors.centerIn: parent
                visible: !root.has_cover
                text: "No cover"
                color: Theme.text_faint
                font.pixelSize: Theme.font_body
            }
        }
        ModulePicture {
            objectName: "CoverPreview"
            x: Theme.collections_pictures_x
            anchors { top: coverLabel.bottom; topMargin: Theme.spacing_small }
            width: Theme.collections_cover_width
            height: Theme.collections_cover_width * 9 / 16
            radius: Theme.radius_card
        }
        C.PageButton {
            id: shuffleCover
            objectName: "ShuffleCover"
            x: Theme.collections_pictures_x
            anchors { top: coverLabel.bottom; topMargin: Theme.spacing_small + Theme.collections_cover_width * 9 / 16 + Theme.spacing }
            width: Theme.collections_shuffle_width
            text: "Next Cover"
            onButton_up: root._on_shuffle_cover_button_up()
        }

        FieldLabel { id: thumbnailLabel; x: Theme.collections_pictures_x; anchors { top: shuffleCover.bottom; topMargin: Theme.spacing_large } text: "Thumbnail" }
        C.HomeModuleThumbnail {
            objectName: "Card"
            x: Theme.collections_pictures_x
            anchors { top: thumbnailLabel.bottom; topMargin: Theme.spacing_small }
            enabled: false
            sync_global_selection: false
            title: root.model.collection_name
            module_type: "collection"
        }
        C.PageButton {
            objectName: "ShuffleThumbnail"
            x: Theme.collections_pictures_x + 340 + Theme.spacing_large
            width: Theme.collections_shuffle_width
            anchors { top: thumbnailLabel.bottom; topMargin: Theme.spacing_small + 60 }
            text: "Next Thumbnail"
            onButton_up: root._on_shuffle_thumbnail_button_up()
        }
    }

    Connections {
        target: root.model
        function onName_caret_requested(position) { nameField.cursorPosition = position }
        function onDescription_caret_requested(position) { descriptionField.cursorPosition = position }
    }

    ConfirmSpawner {
        objectName: "ConfirmSpawner"
    }
}
