import QtQuick
import Velmo
import "../components" as C

// A still scene: the picture and its zones in "PhotoContent" (framed by the
// shooter's zoom), the pause/after-shot dimming and the shot's orange flash.
PhotoPlayerPage {
    id: page
    width: 1920
    height: 1080
    clip: true

    Rectangle {
        anchors.fill: parent
        color: Theme.black
    }

    Item {
        objectName: "PhotoContent"
        width: 1920
        height: 1080
        transformOrigin: Item.TopLeft
        scale: page.content_scale
        x: page.content_offset.x
        y: page.content_offset.y

        Image {
            id: photo
            objectName: "PhotoRect"
            anchors.fill: parent
            fillMode: Image.Stretch
            asynchronous: false
            source: page.photo_source
        }

        // The picture desaturated: only while a shot holds it, and only where
        // the renderer runs shaders (Qt Quick's software renderer does not).
        ShaderEffect {
            id: desaturated
            anchors.fill: photo
            visible: page.desat > 0 && page.has_desat_shader && GraphicsInfo.api !== GraphicsInfo.Software
            readonly property ShaderEffectSource source: ShaderEffectSource { sourceItem: photo; hideSource: desaturated.visible }
            property real desat: page.desat
            fragmentShader: page.desat_shader
        }

        Item {
            objectName: "AnimationOverlay"
            anchors.fill: parent
        }
    }

    Rectangle {
        objectName: "Overlay"
        anchors.fill: parent
        color: Theme.video_dim
        visible: page.model.overlay_visible
    }

    Rectangle {
        objectName: "OrangeOverlay"
        anchors.fill: parent
        color: Theme.zone_fill
        visible: page.flash_visible
        opacity: page.flash_opacity
    }

    C.BottomBar {
        objectName: "BottomBar"
        y: page.height - height
        shooter_name: page.shooter_name
        score: page.score
        current_shot: page.current_shot
        total_shots: page.total_shots
        time: page.model.clock
        count_down: false
    }

    C.PlayerButtons {
        objectName: "PlayerButtons"
        after_shot: page.model.after_shot
        paused: page.model.paused
    }
}
