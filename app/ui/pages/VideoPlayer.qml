import QtQuick
import Velmo
import "../components" as C

// A filmed scene: the video and its zones in "VideoContent" (framed by the
// shooter's zoom), the pause/after-shot dimming and the shot's orange flash.
VideoPlayerPage {
    id: page
    width: 1920
    height: 1080
    clip: true

    Rectangle {
        anchors.fill: parent
        color: Theme.black
    }

    Item {
        objectName: "VideoContent"
        width: 1920
        height: 1080
        transformOrigin: Item.TopLeft
        scale: page.content_scale
        x: page.content_offset.x
        y: page.content_offset.y

        // The window's video picture is lent into this frame while the page
        // plays (VideoSurface).
        Item {
            id: video
            objectName: "Video"
            anchors.fill: parent
        }

        // The picture desaturated: only while a shot holds it, and only where
        // the renderer runs shaders (Qt Quick's software renderer does not).
        ShaderEffect {
            id: desaturated
            anchors.fill: video
            visible: page.desat > 0 && page.has_desat_shader && GraphicsInfo.api !== GraphicsInfo.Software
            readonly property ShaderEffectSource source: ShaderEffectSource { sourceItem: video; hideSource: desaturated.visible }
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
    }

    C.PlayerButtons {
        objectName: "PlayerButtons"
        after_shot: page.model.after_shot
        paused: page.model.paused
    }
}
