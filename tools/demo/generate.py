#!/usr/bin/env python3
"""Generates the bundled demo modules into OUT/modules: a video module of
moving targets (Ogg Theora, 1080p and 720p) and a photo module of still
targets, with their scene files, images and definitions. Also writes
OUT/plates/<scene>.png, each photo's backdrop without its target, which the
tests compare against. Deterministic: same sources, same output.

usage: generate.py OUT"""
import json
import multiprocessing
import os
import subprocess
import sys

sys.dont_write_bytecode = True   # the source tree stays as it is
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import scenery  # noqa: E402
import scenes  # noqa: E402
from video import Encoder  # noqa: E402

RES = "res://modules"


def _write_image(frame, path, size=None, quality=86):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    h, w = frame.shape[:2]
    args = ["convert", "-size", f"{w}x{h}", "-depth", "8", "rgb:-"]
    if size:
        args += ["-filter", "Lanczos", "-resize", f"{size[0]}x{size[1]}!"]
    args += ["-strip", "-quality", str(quality), path]
    subprocess.run(args, input=frame.tobytes(), check=True)


def _write_json(obj, path, compact):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        if compact:
            json.dump(obj, f, separators=(",", ":"))
        else:
            json.dump(obj, f, indent=2)
            f.write("\n")


def _pictures(frame, folder, key):
    """Card thumbnail and cover of a scene; the paths as the definition gives them."""
    _write_image(frame, os.path.join(folder, "thumbnails", key + ".jpg"), (480, 270), 82)
    _write_image(frame, os.path.join(folder, "covers", key + ".jpg"), (960, 540), 84)
    return {"thumbnail": f"thumbnails/{key}.jpg", "cover": f"covers/{key}.jpg"}


def build_video(args):
    index, out = args
    scene = scenes.VIDEO_SCENES[index]
    folder = os.path.join(out, "modules", scenes.VIDEO_KEY)
    for sub in ("video_1080p", "video_720p", "scenes"):
        os.makedirs(os.path.join(folder, sub), exist_ok=True)
    backdrop = scenery.build(**scene.backdrop_args)
    sprite = scene.sprite_fn()
    keys = scene.keyframes()
    enc = Encoder(os.path.join(folder, "video_1080p", scene.key + ".ogv"),
                  os.path.join(folder, "video_720p", scene.key + ".ogv"), scenes.FPS)
    best = None
    for f in range(int(round(scenes.DURATION * scenes.FPS))):
        t = f / scenes.FPS
        frame = backdrop.compose(sprite, *scene.position(keys, t))
        if best is None and t >= scene.best_shot:
            best = frame
        enc.write(frame)
    enc.close()
    base = f"{RES}/{scenes.VIDEO_KEY}"
    _write_json(scenes.video_scene_json(scene, sprite, keys, base), os.path.join(folder, "scenes", scene.key + ".json"), True)
    return scene.key, scene.name, _pictures(best, folder, scene.key)


def build_photo(args):
    index, out = args
    scene = scenes.PHOTO_SCENES[index]
    folder = os.path.join(out, "modules", scenes.PHOTO_KEY)
    backdrop = scenery.build(**scene.backdrop_args)
    sprite = scene.sprite_fn()
    frame = backdrop.compose(sprite, *scene.where)
    _write_image(frame, os.path.join(folder, "photos", scene.key + ".jpg"), quality=84)
    _write_image(backdrop.picture, os.path.join(out, "plates", scene.key + ".png"), (480, 270))
    base = f"{RES}/{scenes.PHOTO_KEY}"
    _write_json(scenes.photo_scene_json(scene, sprite, base), os.path.join(folder, "scenes", scene.key + ".json"), True)
    return scene.key, scene.name, _pictures(frame, folder, scene.key)


def _definition(key, name, kind, description, built):
    base = f"{RES}/{key}"
    entries = [{"file": f"{base}/scenes/{k}.json", "name": n,
                "cover": f"{base}/{pics['cover']}", "thumbnail": f"{base}/{pics['thumbnail']}"} for k, n, pics in built]
    return {"name": name, "type": kind, "description": description,
            "thumbnail": entries[0]["thumbnail"], "cover": entries[0]["cover"],
            "scenes": entries, "shooters": {"min": 1, "max": 10}, "quick_start": True}


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__.strip().splitlines()[-1])
    out = os.path.abspath(sys.argv[1])
    with multiprocessing.Pool(min(6, os.cpu_count() or 1)) as pool:
        videos = pool.map_async(build_video, [(i, out) for i in range(len(scenes.VIDEO_SCENES))])
        photos = pool.map_async(build_photo, [(i, out) for i in range(len(scenes.PHOTO_SCENES))])
        videos, photos = videos.get(), photos.get()
    modules = os.path.join(out, "modules")
    _write_json(_definition(scenes.VIDEO_KEY, "Moving Targets (Demo)", "video",
                            "Three demo scenes on a meadow range: a foam deer, a foam boar and a target face "
                            "glide across the lane on a rail. Shoot while the target moves.", videos),
                os.path.join(modules, scenes.VIDEO_KEY + ".json"), False)
    _write_json(_definition(scenes.PHOTO_KEY, "Still Targets (Demo)", "photo",
                            "Three demo scenes of standing targets: a target face on a straw boss, a foam deer at "
                            "the forest edge and a foam boar in the meadow.", photos),
                os.path.join(modules, scenes.PHOTO_KEY + ".json"), False)


if __name__ == "__main__":
    main()
