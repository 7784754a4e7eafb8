import QtQuick
import QtQuick.Controls
import Velmo
import "../components" as C

// Left: the selected module's cover and description with Start and Quick
// Shoot; right: the rows of modules; along the top the other pages.
HomePage {
    id: root
    width: 1920
    height: 1080

    component NavButton: BaseButton {
        id: nav
        property string text
        width: 210
        height: 64
        Rectangle {
            anchors.fill: parent
            radius: 32
            color: nav.down ? Theme.button_pressed : Theme.nav_button
            border.width: 2
            border.color: Theme.button
            Label {
                anchors.centerIn: parent
                text: nav.text
                color: Theme.text_soft
                font.pixelSize: Theme.font_label
                font.weight: Font.DemiBold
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

    Item {
        objectName: "TopBar"
        x: 60
        y: 30
        width: 1800
        height: 64

        Row {
            spacing: 18
            anchors.verticalCenter: parent.verticalCenter
            Rectangle { width: 44; height: 44; radius: 22; color: Theme.text
                Rectangle { anchors.centerIn: parent; width: 30; height: 30; radius: 15; color: Theme.logo_blue
                    Rectangle { anchors.centerIn: parent; width: 18; height: 18; radius: 9; color: Theme.logo_red
                        Rectangle { anchors.centerIn: parent; width: 8; height: 8; radius: 4; color: Theme.logo_gold } } } }
            Label {
                anchors.verticalCenter: parent.verticalCenter
                text: "VELMO ARCHERY SIMULATOR"
                color: Theme.text
                font.pixelSize: Theme.font_caption
                font.bold: true
                font.letterSpacing: 4
            }
        }

        Row {
            objectName: "Navigation"
            anchors.right: parent.right
            spacing: 16
            NavButton { objectName: "ModulesButton"; text: "Modules"; visible: root.has_page("app/ui/pages/Modules"); onButton_up: root._on_modules_button_up() }
            NavButton { objectName: "ShootersButton"; text: "Shooters"; visible: root.has_page("app/ui/pages/Shooters"); onButton_up: root._on_shooters_button_up() }
            NavButton { objectName: "StatsButton"; text: "Statistics"; visible: root.has_page("app/ui/pages/Statistics"); onButton_up: root._on_stats_button_up() }
            NavButton { objectName: "SettingsButton"; text: "Settings"; visible: root.has_page("app/ui/pages/Settings"); onButton_up: root._on_settings_button_up() }
            NavButton { objectName: "AccountButton"; text: "Account"; visible: root.has_page("app/ui/pages/Account"); onButton_up: root._on_account_button_up() }
        }
    }

    Item {
        objectName: "Panel"
        anchors.fill: parent

        C.Card {
            objectName: "PreviewCard"
            x: 60
            y: 124
            width: 640
            height: 900
        }

        Rectangle {
            objectName: "ImageBackdrop"
            x: 80
            y: 144
            width: 600
            height: 338
            radius: 16
            gradient: Gradient {
                GradientStop { position: 0.0; color: Theme.surface_raised }
                GradientStop { position: 1.0; color: Theme.surface }
            }
            Label {
                anchors.centerIn: parent
                text: "Select a module"
                color: Theme.text_faint
                font.pixelSize: Theme.font_caption
            }
        }

        ModulePicture {
            objectName: "Image"
            x: 80
            y: 144
            width: 600
            height: 338
            radius: 16
        }

        Label {
            objectName: "Description"
            text: root.preview.description
            opacity: root.preview.description_opacity
            x: 100
            y: 510
            width: 560
            height: 330
            wrapMode: Text.WordWrap
            elide: Text.ElideRight
            color: Theme.text_soft
            font.pixelSize: Theme.font_caption
            lineHeight: 1.2
        }

        C.PageButton {
            objectName: "QuickShoot"
            x: 80
            y: 900
            width: 290
            text: "Quick Shoot"
            disabled: !root.model.quick_shoot_enabled
            onButton_up: root._on_quick_shoot_button_up()
        }

        C.PageButton {
            objectName: "Start"
            x: 390
            y: 900
            width: 290
            text: "Start"
            primary: true
            onButton_up: root._on_start_button_up()
        }

        Item {
            objectName: "Modules"
            x: 760
            y: 124
            width: 1120
            height: 930

            Scroll_Container {
                objectName: "Scroll"
                anchors.fill: parent
                Column {
                    objectName: "Rows"
                    width: 1120
                    spacing: 24
                    C.HomeModuleRow { objectName: "Favorites"; title: "Favourites"; width: 1120; filter_type: "favorite"; show_favorite_toggle: true }
                    C.HomeModuleRow { objectName: "Collections"; title: "Collections"; width: 1120; filter_type: "collection"; show_favorite_toggle: true }
                    C.HomeModuleRow { objectName: "Video"; title: "Video"; width: 1120; filter_type: "video"; show_favorite_toggle: true }
                    C.HomeModuleRow { objectName: "Photo"; title: "Photo"; width: 1120; filter_type: "photo"; show_favorite_toggle: true }
                    C.HomeModuleRow { objectName: "Game"; title: "Games"; width: 1120; filter_type: "game"; show_favorite_toggle: true }
                }
            }
        }
    }

    C.QuickShootSelect {
        objectName: "QuickShootSelect"
    }

    ConfirmSpawner {
        objectName: "ConfirmSpawner"
    }
}
