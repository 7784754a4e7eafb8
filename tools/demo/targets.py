"""Archery targets as sprites: a foam deer and a foam boar on a sled, and a
round target face on a straw boss. Each comes with its scoring zones (score
index 1, 2 and 3) as polygons relative to the sprite's ground point."""
import math

import numpy as np

from paint import (Layer, coverage, dome_shade, fbm, rgb, sdf_box, sdf_capsule, sdf_ellipse,
                   smin)


class Sprite:
    """Picture with straight alpha; (ax, ay) is the ground point in pixels;
    zones are (score_index, z_index, [(x, y), ...]) relative to it."""

    def __init__(self, layer, ax, ay, zones):
        self.rgb, self.alpha = layer.rgb, layer.alpha
        self.ax, self.ay = ax, ay
        self.zones = zones

    def mirrored(self):
        layer = Layer(1, 1)
        layer.rgb, layer.alpha = self.rgb[:, ::-1].copy(), self.alpha[:, ::-1].copy()
        w = self.alpha.shape[1]
        zones = [(s, z, [(-x, y) for x, y in reversed(pts)]) for s, z, pts in self.zones]
        return Sprite(layer, w - self.ax, self.ay, zones)


def circle(cx, cy, r, n):
    return [(cx + r * math.cos(2 * math.pi * i / n), cy + r * math.sin(2 * math.pi * i / n)) for i in range(n)]


def ellipse(cx, cy, rx, ry, angle, n):
    c, s = math.cos(angle), math.sin(angle)
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n
        ex, ey = rx * math.cos(a), ry * math.sin(a)
        out.append((cx + ex * c - ey * s, cy + ex * s + ey * c))
    return out


class _Canvas:
    """A sprite canvas in local units (ground point at the origin, y up is
    negative), scaled to pixels."""

    def __init__(self, left, top, right, bottom, scale, seed):
        self.s = scale
        self.ox, self.oy = -left * scale, -top * scale
        self.layer = Layer(int((right - left) * scale) + 1, int((bottom - top) * scale) + 1)
        self.x = (self.layer.x - self.ox) / scale
        self.y = (self.layer.y - self.oy) / scale
        self.rng = np.random.default_rng(seed)
        self.all = (slice(None), slice(None))

    def noise(self, cell, octaves=3, stretch=(1.0, 1.0)):
        return fbm(self.rng, self.layer.h, self.layer.w, cell * self.s, octaves, stretch=stretch)

    def solid(self, sdf, base, radius, ambient=0.5, tex=None, alpha=1.0):
        """Paints a rounded solid: `sdf` in local units, shaded over `radius`."""
        d = sdf * self.s
        shade = dome_shade(d, radius * self.s, ambient)
        if tex is not None:
            shade = shade * tex
        self.layer.paint(self.all, coverage(d) * alpha, base * shade[..., None])

    def flat(self, sdf, color, alpha=1.0, soft=1.0):
        self.layer.paint(self.all, coverage(sdf * self.s, soft) * alpha, rgb(color))

    def rings(self, cx, cy, radii, width, tone):
        """Moulded scoring lines on a foam body: a dark groove with a light lip."""
        r = np.sqrt((self.x - cx) ** 2 + (self.y - cy) ** 2)
        for rad in radii:
            groove = np.abs(r - rad) * self.s - width * self.s
            self.layer.paint(self.all, coverage(groove) * 0.55 * (self.layer.alpha > 0.5), rgb(tone))
            lip = np.abs(r - rad - width * 1.6) * self.s - width * 0.5 * self.s
            self.layer.paint(self.all, coverage(lip) * 0.25 * (self.layer.alpha > 0.5), rgb((240, 226, 200)))

    def shadow(self, cx, rx, ry):
        d = sdf_ellipse(self.x, self.y, cx, 2.0, rx, ry) * self.s
        self.layer.paint(self.all, coverage(d, 18.0 * self.s) * 0.45, rgb((22, 34, 14)))

    def sprite(self, zones):
        scaled = [(sc, z, [(x * self.s, y * self.s) for x, y in pts]) for sc, z, pts in zones]
        return Sprite(self.layer, self.ox, self.oy, scaled)


def _sled(c, half, color=(86, 64, 44)):
    """The low wooden sled that carries a target along its rail."""
    tex = 0.85 + 0.3 * c.noise(6.0, 2, stretch=(0.3, 3.0))
    c.solid(sdf_box(c.x, c.y, -half, -20, half, -2, 3), rgb(color), 6, 0.55, tex)
    c.flat(sdf_box(c.x, c.y, -half + 6, -22, half - 6, -18), (126, 100, 72))


def deer(scale=1.0, seed=1):
    c = _Canvas(-250, -510, 290, 40, scale, seed)
    x, y = c.x, c.y
    c.shadow(0, 230, 20)
    _sled(c, 190)
    fur = 0.88 + 0.22 * c.noise(5.0, 3, stretch=(0.5, 1.5))
    coat = rgb((150, 104, 64))
    leg = lambda pts, r0, r1: smin(sdf_capsule(x, y, *pts[0], *pts[1], r0, (r0 + r1) / 2),
                                   sdf_capsule(x, y, *pts[1], *pts[2], (r0 + r1) / 2, r1), 4)
    far_legs = np.minimum(leg(((70, -190), (78, -100), (82, -22)), 18, 8),
                          leg(((-120, -200), (-150, -110), (-128, -22)), 26, 8))
    c.solid(far_legs, coat * 0.75, 10, 0.45, fur)
    near_legs = np.minimum(leg(((100, -190), (104, -100), (110, -22)), 19, 8),
                           leg(((-95, -200), (-122, -110), (-100, -22)), 28, 8))
    c.solid(near_legs, coat, 10, 0.5, fur)
    for hx in (82, 110, -128, -100):
        c.solid(sdf_ellipse(x, y, hx + 4, -24, 12, 8), rgb((48, 38, 30)), 4, 0.6)
    torso = sdf_ellipse(x, y, -5, -232, 150, 72, -0.05)
    body = smin(torso, sdf_ellipse(x, y, 85, -228, 82, 80), 20)
    body = smin(body, sdf_ellipse(x, y, -105, -238, 82, 80), 20)
    body = smin(body, sdf_capsule(x, y, 115, -255, 170, -360, 50, 30), 18)
    head = smin(sdf_ellipse(x, y, 190, -378, 40, 30, 0.3), sdf_capsule(x, y, 200, -372, 246, -346, 25, 14), 10)
    body = smin(body, head, 6)
    belly = np.clip((y + 230) / 70.0, 0, 1)[..., None]
    color = coat * (1 - belly) + rgb((206, 176, 134)) * belly
    c.solid(body, color, 70, 0.45, fur)
    c.flat(sdf_ellipse(x, y, 180, -336, 15, 9, 0.9), (226, 214, 190), 0.7, 4)
    c.solid(sdf_ellipse(x, y, -152, -262, 16, 26, -0.4), rgb((120, 84, 52)), 8, 0.5)
    c.flat(sdf_ellipse(x, y, -158, -250, 8, 16, -0.4), (236, 228, 214), 0.9)
    c.solid(sdf_ellipse(x, y, 248, -346, 9, 8), rgb((30, 26, 24)), 4, 0.7)
    c.solid(sdf_ellipse(x, y, 198, -384, 6, 5), rgb((20, 18, 16)), 3, 0.8)
    for ex, ang in ((168, -0.7), (186, -0.35)):
        c.solid(sdf_ellipse(x, y, ex, -414, 11, 26, ang), coat * 0.9, 8, 0.5)
    antler = rgb((212, 196, 160))
    for bx, tone in ((200, 0.75), (186, 1.0)):
        beam = min_all([sdf_capsule(x, y, bx, -402, bx - 14, -440, 5, 4),
                        sdf_capsule(x, y, bx - 14, -440, bx + 6, -468, 4, 3),
                        sdf_capsule(x, y, bx + 6, -468, bx + 34, -470, 3, 2),
                        sdf_capsule(x, y, bx - 10, -446, bx - 6, -478, 3, 1.5),
                        sdf_capsule(x, y, bx + 8, -468, bx + 10, -494, 2.5, 1.2)])
        c.solid(beam, antler * tone, 3, 0.55)
    vx, vy = 62, -226
    c.rings(vx, vy, (24, 58), 1.4, (92, 62, 40))
    zones = [(3, 1, ellipse(-5, -232, 144, 66, -0.05, 24)),
             (2, 2, circle(vx, vy, 56, 20)),
             (1, 3, circle(vx, vy, 22, 14))]
    return c.sprite(zones)


def boar(scale=1.0, seed=2):
    c = _Canvas(-240, -320, 280, 40, scale, seed)
    x, y = c.x, c.y
    c.shadow(10, 230, 20)
    _sled(c, 180)
    hair = 0.82 + 0.32 * c.noise(3.0, 3, stretch=(1.8, 0.6))
    coat = rgb((112, 86, 66))
    legs_far = np.minimum(sdf_capsule(x, y, 80, -110, 86, -22, 22, 12), sdf_capsule(x, y, -110, -110, -118, -22, 26, 12))
    c.solid(legs_far, coat * 0.7, 10, 0.45, hair)
    legs_near = np.minimum(sdf_capsule(x, y, 105, -110, 112, -22, 23, 12), sdf_capsule(x, y, -85, -110, -92, -22, 27, 12))
    c.solid(legs_near, coat, 10, 0.5, hair)
    for hx in (86, 112, -118, -92):
        c.solid(sdf_ellipse(x, y, hx + 2, -22, 13, 8), rgb((34, 28, 24)), 4, 0.6)
    torso = sdf_ellipse(x, y, 0, -160, 155, 82, -0.06)
    body = smin(torso, sdf_ellipse(x, y, 75, -172, 90, 92), 24)
    head = smin(sdf_capsule(x, y, 150, -182, 226, -140, 60, 28), sdf_ellipse(x, y, 232, -136, 18, 26), 8)
    body = smin(body, head, 20)
    ridge = np.clip((-y - 200) / 50.0, 0, 1)[..., None]
    color = coat * (1 - ridge) + rgb((70, 56, 46)) * ridge
    c.solid(body, color, 65, 0.42, hair)
    c.solid(sdf_ellipse(x, y, 240, -136, 10, 20), rgb((150, 110, 100)), 6, 0.6)
    for sx in (236, 244):
        c.flat(sdf_ellipse(x, y, sx - 4, -126, 2.5, 5), (40, 28, 26))
    c.solid(sdf_capsule(x, y, 222, -124, 228, -154, 4, 1.5), rgb((238, 230, 210)), 3, 0.6)
    c.solid(sdf_ellipse(x, y, 196, -182, 6, 5), rgb((18, 14, 12)), 3, 0.8)
    for ex, ang in ((150, -0.5), (168, -0.2)):
        c.solid(sdf_ellipse(x, y, ex, -230, 14, 26, ang), coat * 0.85, 8, 0.5)
    c.solid(sdf_capsule(x, y, -150, -175, -172, -150, 5, 3), coat * 0.8, 3, 0.5)
    vx, vy = 58, -160
    c.rings(vx, vy, (24, 56), 1.4, (40, 30, 24))
    zones = [(3, 1, ellipse(0, -160, 148, 76, -0.06, 24)),
             (2, 2, circle(vx, vy, 54, 20)),
             (1, 3, circle(vx, vy, 22, 14))]
    return c.sprite(zones)


# World Archery face colours from the outside in, two scoring rings each.
FACE = [(246, 246, 240), (34, 34, 36), (40, 140, 220), (226, 52, 50), (250, 222, 60)]


def round_face(scale=1.0, seed=3, stand=True):
    """A 10-ring face pinned to a straw boss, on an A-frame stand or sled."""
    c = _Canvas(-200, -470, 200, 40, scale, seed)
    x, y = c.x, c.y
    cx, cy, R = 0.0, -275.0, 120.0
    c.shadow(0, 190, 18)
    wood = rgb((124, 92, 62))
    grain = 0.85 + 0.3 * c.noise(4.0, 2, stretch=(4.0, 0.4))
    if stand:
        legs = np.minimum(sdf_capsule(x, y, -120, -140, -150, -4, 9, 9), sdf_capsule(x, y, 120, -140, 150, -4, 9, 9))
        c.solid(legs, wood * 0.8, 6, 0.5, grain)
    else:
        _sled(c, 170)
        c.solid(sdf_box(c.x, c.y, -30, -130, 30, -18, 4), wood * 0.8, 6, 0.5, grain)
    straw = 0.78 + 0.4 * c.noise(2.5, 3, stretch=(0.35, 2.5))
    c.solid(sdf_box(x, y, -165, -440, 165, -110, 26), rgb((214, 184, 112)), 30, 0.55, straw)
    for by in (-360, -190):
        c.flat(np.abs(y - by) - 3.0, (150, 120, 70), 0.6 * (np.abs(x) < 160))
    r = np.sqrt((x - cx) ** 2 + (y - cy) ** 2)
    paper = 0.96 + 0.05 * c.noise(8.0, 2)
    face = np.zeros(x.shape + (3,), np.float32)
    band = np.clip((R - r) / (R / 5.0), 0, 4.999).astype(int)
    for i, col in enumerate(FACE):
        face[band == i] = rgb(col)
    cover = coverage((r - R) * c.s)
    c.layer.paint(c.all, cover, face * paper[..., None])
    for k in range(1, 10):
        rad = R * k / 10.0
        line = (34, 34, 36) if k >= 8 else (246, 246, 240) if k in (6, 7) else (30, 30, 30)
        c.flat(np.abs(r - rad) - 0.7, line, 0.7)
    c.flat(np.abs(r - R * 0.05) - 0.5, (30, 30, 30), 0.6)
    for px, py in ((-108, -390), (108, -390), (-108, -160), (108, -160)):
        c.solid(sdf_ellipse(x, y, px, py, 5, 5), rgb((200, 200, 206)), 3, 0.6)
    zones = [(3, 1, circle(cx, cy, R * 0.6 - 2, 24)),
             (2, 2, circle(cx, cy, R * 0.4 - 2, 20)),
             (1, 3, circle(cx, cy, R * 0.2 - 2, 16))]
    return c.sprite(zones)


def min_all(fields):
    out = fields[0]
    for f in fields[1:]:
        out = np.minimum(out, f)
    return out
