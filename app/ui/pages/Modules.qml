import QtQuick
import QtQuick.Controls
import Velmo
import "../components" as C

// Along the top the three tab buttons, Shop and Done; below, the shown tab:
// the preview of the module tapped in it with the tab's own button on the
// left, its rows of modules on the right.
ModulesPage {
    id: root
    // Not "Modules": the registry service beside it under Main has that name.
    objectName: "ModulesPage"
    width: 1920
    height: 1080

    // One tab: its preview ("Image", "Description"), its action button and
    // its list of rows "Modules/Scroll/Rows".
    component Tab: Item {
        id: tab
        required property TabPreview preview
        property string action_name
        property string action_text
        property bool action_primary: false
        property bool action_enabled: true
        property string empty_text
        default property alias rows: rowColumn.data
        signal action_up()
        x: 0
        y: 140
        width: 1920
        height: 940

        C.Card {
            x: Theme.margin
            y: 0
            width: 640
            height: 900
        }

        Rectangle {
            x: Theme.margin + 20
            y: 20
            width: 600
            height: 338
            radius: Theme.radius_card
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.surface_raised }
                GradientStop { position: 1.0; color: Theme.surface }
            }
            Label {
                anchors.centerIn: parent
                // Until something is previewed.
                visible: !image.has_texture && tab.preview.description.length === 0
                text: tab.empty_text
                color: Theme.text_faint
                font.pixelSize: Theme.font_body
            }
        }

        ModulePicture {
            id: image
            objectName: "Image"
            x: Theme.margin + 20
            y: 20
            width: 600
            height: 338
            radius: Theme.radius_card
        }

        Label {
            objectName: "Description"
            text: tab.preview.description
            opacity: tab.preview.description_opacity
            x: Theme.margin + 40
            y: 386
            width: 560
            height: 360
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            color: Theme.text_soft
            font.pixelSize: Theme.font_body
            lineHeight: 1.2
        }

        C.PageButton {
            objectName: tab.action_name
            x: Theme.margin + 20
            y: 900 - 20 - height
            width: 600
            text: tab.action_text
            primary: tab.action_primary
            disabled: !tab.action_enabled
            onButton_up: tab.action_up()
        }

        Item {
            objectName: "Modules"
            x: 760
            y: 0
            width: 1120
            height: 900

            Scroll_Container {
                objectName: "Scroll"
                anchors.fill: parent
                Column {
                    id: rowColumn
                    objectName: "Rows"
                    width: 1120
                    spacing: 24
                }
            }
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

    Label {
        objectName: "Title"
        x: Theme.margin
        y: 36
        height: Theme.button_height * 0.75
        verticalAlignment: Text.AlignVCenter
        text: "Modules"
        color: Theme.text
        font.pixelSize: Theme.font_heading
        font.bold: true
    }

    Row {
        objectName: "Menu"
        x: 760
        y: 36
        spacing: Theme.spacing
        C.PageButton {
            objectName: "Favorite"; text: "Favorite"; height: Theme.button_height * 0.75; width: 240
            disabled: root.model.shown_tab === "Favorite"; onButton_up: root._on_favorite_button_up()
        }
        C.PageButton {
            objectName: "Collections"; text: "Collections"; height: Theme.button_height * 0.75; width: 240
            disabled: root.model.shown_tab === "Collections"; onButton_up: root._on_collections_button_up()
        }
        C.PageButton {
            objectName: "Download"; text: "Download"; height: Theme.button_height * 0.75; width: 240
            disabled: root.model.shown_tab === "Download"; onButton_up: root._on_download_button_up()
        }
    }

    Row {
        objectName: "Actions"
        anchors.right: parent.right
        anchors.rightMargin: 40
        y: 36
        spacing: Theme.spacing
        C.PageButton {
            objectName: "Shop"; text: "Shop"; height: Theme.button_height * 0.75; width: 160
            onButton_up: root._on_shop_button_up()
        }
        C.PageButton {
            objectName: "Done"; text: "Done"; primary: true; height: Theme.button_height * 0.75; width: 160
            onButton_up: root._on_done_button_up()
        }
    }

    Tab {
        objectName: "Favorite"
        preview: root.favorite_preview
        empty_text: "Tap a module"
        action_name: "ClearAll"
        action_text: "Clear All"
        onAction_up: root._on_clear_all_button_up()
        C.HomeModuleRow { objectName: "Video"; title: "Video"; width: 1120; filter_type: "video"; show_favorite_toggle: true }
        C.HomeModuleRow { objectName: "Photo"; title: "Photo"; width: 1120; filter_type: "photo"; show_favorite_toggle: true }
        C.HomeModuleRow { objectName: "Games"; title: "Games"; width: 1120; filter_type: "game"; show_favorite_toggle: true }
        // Not "Collections": a card looks for its tab by that name.
        C.HomeModuleRow { objectName: "UserCollections"; title: "Collections"; width: 1120; filter_type: "collection"; show_favorite_toggle: true }
    }

    Tab {
        objectName: "Collections"
        visible: false
        preview: root.collections_preview
        empty_text: "Tap a collection"
        action_name: "NewCollection"
        action_text: "New Collection"
        action_primary: true
        action_enabled: root.has_collections_editor
        onAction_up: root._on_new_collection_button_up()
        C.HomeModuleRow {
            objectName: "Collections"; title: "Collections"; width: 1120; filter_type: "collection"
            show_edit_icons: root.has_collections_editor; show_remove_icons: true
        }
    }

    Tab {
        objectName: "Download"
        visible: false
        preview: root.download_preview
        empty_text: "Tap a module"
        action_name: "Download"
        action_text: root.model.download_all_text
        action_primary: true
        onAction_up: root._on_download_all_button_up()
        // Filled by the page, from the catalogue or the installed modules.
        C.HomeModuleRow { objectName: "Video"; title: "Video"; width: 1120; show_test_modules: true }
        C.HomeModuleRow { objectName: "Photo"; title: "Photo"; width: 1120; show_test_modules: true }
        C.HomeModuleRow { objectName: "Games"; title: "Games"; width: 1120; show_test_modules: true }
    }

    ConfirmSpawner {
        objectName: "ConfirmSpawner"
        use_name: true
    }
}
