import QtQuick
import Velmo

// The mark of a scoring shot, centred on its point. "default" plays after
// every hit; "calibration" is the calibration target, frozen until pressed.
HitMark {
    id: mark
    hit_text: "Hit"
    sprite_animations: ({
        "default": { "frames": 36, "fps": 60, "loop": false },
        "calibration": { "frames": 200, "fps": 60, "loop": false }
    })

    HitMarkArt {
        objectName: "Sprite"
        kind: HitMarkArt.Hit
        x: -120; y: -120; width: 240; height: 240
        opacity: mark.art_alpha
        animation: mark.animation
        frame: mark.frame
        frame_count: mark.frame_count
    }

    HitMarkWipe { mark: mark }
}
