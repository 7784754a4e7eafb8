import QtQuick
import Velmo

// The mark of a shot that scored nothing.
HitMark {
    id: mark
    hit_text: "Miss"
    sprite_animations: ({ "default": { "frames": 30, "fps": 60, "loop": false } })

    HitMarkArt {
        objectName: "Sprite"
        kind: HitMarkArt.Miss
        x: -120; y: -120; width: 240; height: 240
        opacity: mark.art_alpha
        animation: mark.animation
        frame: mark.frame
        frame_count: mark.frame_count
    }

    HitMarkWipe { mark: mark; accent: Theme.miss_mark }
}
