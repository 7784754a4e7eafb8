import QtQuick
import Velmo

// A still scene: the picture and its zones in "PhotoContent" (framed by the
// shooter's zoom), the pause/after-shot dimming and the shot's orange flash.
// The bar and the buttons are added by the page from their own scenes.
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

        Image {
            objectName: "PhotoRect"
            anchors.fill: parent
            fillMode: Image.Stretch
            asynchronous: false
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
        visible: false
    }

    Rectangle {
        objectName: "OrangeOverlay"
        anchors.fill: parent
        color: Theme.zone_fill
        visible: false
    }
}
