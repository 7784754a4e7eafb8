"""What the demo modules hold: the scenes, their backdrops, targets, motion
and timings. Content coordinates are the 1920 x 1080 picture; the 720p video
is the same picture scaled, so one set of zones serves both."""
import math

import numpy as np

import scenery
import targets

FPS = 25
DURATION = 7.0
KEY_STEP = 0.2          # seconds between zone keyframes
VIDEO_KEY = "demo_moving_targets"
PHOTO_KEY = "demo_still_targets"
CREDIT = {"text": "Demo scene rendered for Velmo Archery Simulator"}


def _ease(kind, f):
    if kind == "in":
        return f * f
    if kind == "out":
        return 1 - (1 - f) * (1 - f)
    if kind == "inout":
        return f * f * (3 - 2 * f)
    return f


class Path:
    """Piecewise motion through (time, x, y, easing-into-this-point)."""

    def __init__(self, points):
        self.points = points

    def at(self, t):
        pts = self.points
        if t <= pts[0][0]:
            return pts[0][1], pts[0][2]
        for (t0, x0, y0, _), (t1, x1, y1, kind) in zip(pts, pts[1:]):
            if t <= t1:
                f = _ease(kind, (t - t0) / (t1 - t0))
                return x0 + (x1 - x0) * f, y0 + (y1 - y0) * f
        return pts[-1][1], pts[-1][2]


class VideoScene:
    def __init__(self, key, name, backdrop, sprite, path, best_shot, zoom_center):
        self.key, self.name = key, name
        self.backdrop_args, self.sprite_fn = backdrop, sprite
        self.path, self.best_shot, self.zoom_center = path, best_shot, zoom_center
        self.framing = backdrop.get("framing", ())

    def keyframes(self):
        """(time, x, y) of the target every KEY_STEP seconds, dropping those a
        straight line through their neighbours already gives."""
        n = int(round(DURATION / KEY_STEP))
        keys = [(round(i * KEY_STEP, 3),) + tuple(round(v, 2) for v in self.path.at(i * KEY_STEP)) for i in range(n + 1)]
        out = [keys[0]]
        for prev, cur, nxt in zip(keys, keys[1:], keys[2:]):
            f = (cur[0] - out[-1][0]) / (nxt[0] - out[-1][0])
            lin = [out[-1][i] + (nxt[i] - out[-1][i]) * f for i in (1, 2)]
            if abs(lin[0] - cur[1]) > 0.01 or abs(lin[1] - cur[2]) > 0.01:
                out.append(cur)
        out.append(keys[-1])
        return out

    @staticmethod
    def position(keys, t):
        ts = [k[0] for k in keys]
        return float(np.interp(t, ts, [k[1] for k in keys])), float(np.interp(t, ts, [k[2] for k in keys]))


def _on_screen(zones, x, y, framing):
    for _, _, pts in zones:
        for px, py in pts:
            vx = x + px
            if not 40 <= vx <= scenery.W - 40 or not 40 <= y + py <= scenery.H - 40:
                return False
            if any(abs(vx - fx) < 110 for fx in framing):
                return False
    return True


def activity(scene, sprite, keys):
    """Times the zones go live and off: the first frame with the whole target
    in view, and the first frame after it with any of it out of view."""
    frames = [i / FPS for i in range(int(DURATION * FPS) + 1)]
    seen = [_on_screen(sprite.zones, *VideoScene.position(keys, t), scene.framing) for t in frames]
    on = seen.index(True)
    off = next((i for i in range(on, len(seen)) if not seen[i]), len(seen) - 1)
    return round(frames[on], 2), round(frames[off], 2)


VIDEO_SCENES = [
    VideoScene("deer_crossing", "Deer Crossing",
               dict(seed=11, horizon=520, forest=(400, 560), track=775, framing=(1850,),
                    tufts=((600, 1090, 240, 60), (760, 800, 150, 42))),
               lambda: targets.deer(1.0, seed=5),
               Path([(0.0, -320, 775, None), (2.6, 820, 775, "out"), (4.2, 820, 775, None), (7.0, 2320, 775, "in")]),
               3.2, (960, 600)),
    VideoScene("boar_run", "Boar Run",
               dict(seed=23, horizon=560, forest=(330, 600), track=830, framing=(70,), forest_size=56,
                    tufts=((640, 1090, 260, 64), (815, 855, 160, 44))),
               lambda: targets.boar(1.1, seed=6).mirrored(),
               Path([(0.0, 2280, 830, None), (3.0, 1140, 830, "out"), (4.0, 960, 830, None), (7.0, -380, 830, "in")]),
               3.5, (960, 680)),
    VideoScene("running_face", "Running Target Face",
               dict(seed=37, horizon=500, forest=(380, 540), track=760, stripes=True,
                    far=(118, 146, 78), near=(84, 140, 52), tufts=((560, 1090, 140, 50), (745, 785, 110, 36))),
               lambda: targets.round_face(0.9, seed=7, stand=False),
               Path([(0.0, -260, 760, None), (7.0, 2180, 760, "inout")]),
               3.5, (960, 560)),
]


class PhotoScene:
    def __init__(self, key, name, backdrop, sprite, where):
        self.key, self.name = key, name
        self.backdrop_args, self.sprite_fn, self.where = backdrop, sprite, where


PHOTO_SCENES = [
    PhotoScene("boss_thirty_metres", "Boss at Thirty Metres",
               dict(seed=41, ground=830, horizon=500, forest=(360, 540), stripes=True, far=(118, 146, 78), near=(84, 140, 52),
                    tufts=((560, 1090, 120, 50),)),
               lambda: targets.round_face(1.15, seed=8, stand=True), (1120, 830)),
    PhotoScene("deer_forest_edge", "Deer at the Forest Edge",
               dict(seed=53, ground=860, horizon=560, forest=(300, 640), forest_size=60, framing=(1780,),
                    tufts=((660, 1090, 300, 70), (840, 880, 160, 46))),
               lambda: targets.deer(1.2, seed=9).mirrored(), (800, 860)),
    PhotoScene("boar_meadow", "Boar in the Meadow",
               dict(seed=67, ground=900, horizon=540, forest=(420, 590), tufts=((620, 1090, 320, 66), (880, 920, 180, 48))),
               lambda: targets.boar(1.35, seed=10), (1060, 900)),
]


def zoom_settings(cx, cy):
    """Normal shows the whole picture; in and out scale it about (cx, cy)."""
    def entry(z):
        return {"zoom": z, "offset": {"x": round(cx - z * cx, 1), "y": round(cy - z * cy, 1)}}
    return {"in": entry(1.3), "normal": entry(1.0), "out": entry(0.85)}


def _method(t, name, args):
    return {"time": t, "value": {"method": name, "args": args}}


def video_polygons(sprite, keys, on, off):
    out = []
    for i, (score, z, pts) in enumerate(sprite.zones):
        vertices = [{"vertex_index": v, "keyframes": [{"time": t, "value": {"x": round(x + px, 2), "y": round(y + py, 2)}}
                                                     for t, x, y in keys]}
                    for v, (px, py) in enumerate(pts)]
        out.append({"polygon_index": i, "score_index": score, "z_index": z, "vertices": vertices,
                    "methods": [_method(0.0, "_set_active", [False]), _method(on, "_set_active", [True]),
                                _method(off, "_set_active", [False])]})
    return out


def video_scene_json(scene, sprite, keys, base):
    on, off = activity(scene, sprite, keys)
    end = round(min(DURATION, off + 0.4), 2)
    return {
        "video_1080p": f"{base}/video_1080p/{scene.key}.ogv",
        "video_720p": f"{base}/video_720p/{scene.key}.ogv",
        "duration": DURATION,
        "fps": FPS,
        "methods": [_method(scene.best_shot, "_set_best_shot", []), _method(end, "_set_scene_end", [])],
        "polygons": video_polygons(sprite, keys, on, off),
        "zoom_settings": zoom_settings(*scene.zoom_center),
        "credit": CREDIT,
        "module": base,
    }


def photo_scene_json(scene, sprite, base):
    x, y = scene.where
    polygons = [{"polygon_id": i, "score_index": score, "z_index": z, "visibility_method": "_set_active",
                 "vertices": [{"x": round(x + px, 2), "y": round(y + py, 2)} for px, py in pts]}
                for i, (score, z, pts) in enumerate(sprite.zones)]
    cx = x + sum(p[0] for p in sprite.zones[0][2]) / len(sprite.zones[0][2])
    cy = y + sum(p[1] for p in sprite.zones[0][2]) / len(sprite.zones[0][2])
    return {"photo": f"{base}/photos/{scene.key}.jpg", "polygons": polygons,
            "zoom_settings": zoom_settings(math.floor(cx), math.floor(cy)), "credit": CREDIT, "module": base}
