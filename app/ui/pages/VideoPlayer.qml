import QtQuick
import QtMultimedia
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

        VideoOutput {
            objectName: "Video"
            anchors.fill: parent
            fillMode: VideoOutput.Stretch
            // Only while desaturated, and only where the renderer runs shaders
            // (Qt Quick's software renderer does not).
            layer.enabled: page.desat > 0 && page.desat_shader.toString() !== "" && GraphicsInfo.api !== GraphicsInfo.Software
            layer.effect: ShaderEffect {
                property real desat: page.desat
                fragmentShader: page.desat_shader
            }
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
        visible: page.overlay_visible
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
    }

    C.PlayerButtons {
        objectName: "PlayerButtons"
        after_shot: page.after_shot
    }
}
