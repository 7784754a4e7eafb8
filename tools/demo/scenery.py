"""Natural backdrops for the demo scenes: sky with clouds, distant hills, a
forest edge, grass in perspective, a target track, and a foreground layer
(grass tufts, framing trees) that passes in front of the targets."""
import numpy as np

from paint import Layer, coverage, dome_shade, fbm, fbm_at, over, rgb, sdf_capsule, sdf_ellipse, smin

W, H = 1920, 1080


def _u8(rgb01):
    return (np.clip(rgb01, 0, 1) * 255 + 0.5).astype(np.uint8)


def _lerp(a, b, t):
    return a + (b - a) * t


def _smoothstep(e0, e1, x):
    t = np.clip((x - e0) / (e1 - e0), 0.0, 1.0)
    return t * t * (3 - 2 * t)


def _sky(layer, rng, horizon):
    t = np.clip(layer.y / horizon, 0, 1)[..., None]
    top, mid, low = rgb((66, 118, 190)), rgb((128, 172, 220)), rgb((204, 220, 230))
    sky = np.where(t < 0.6, _lerp(top, mid, t / 0.6), _lerp(mid, low, (t - 0.6) / 0.4))
    n = fbm(rng, H, W, 300.0, octaves=5, stretch=(0.4, 1.0))
    below = np.roll(n, -14, axis=0)
    amount = (_smoothstep(0.52, 0.72, n) * (1.0 - 0.6 * t[..., 0]))[..., None] * 0.9
    shade = np.clip(0.9 - (n - below) * 2.0, 0.72, 1.04)[..., None]
    layer.rgb[:] = sky * (1 - amount) + rgb((246, 247, 250)) * shade * amount


def _ridge(layer, rng, base, height, color, cell, haze):
    x, y = layer.x, layer.y
    line = base - height * fbm(rng, 1, W, cell, octaves=4)[0]
    cover = coverage(line[None, :] - y)
    tex = fbm(rng, H, W, 40.0, octaves=3)
    col = rgb(color) * (0.93 + 0.12 * tex[..., None])
    col = _lerp(col, rgb((196, 212, 222)), haze)
    layer.paint((slice(None), slice(None)), cover, col)


def _crown(layer, leaf, cx, cy, r, color, ambient=0.45):
    reg = layer.region(cx - r - 2, cy - r - 2, cx + r + 2, cy + r + 2)
    if reg is None:
        return
    sl, x, y = reg
    d = sdf_ellipse(x, y, cx, cy, r, r * 0.9)
    ragged = d + (leaf[sl] - 0.5) * r * 0.5
    shade = dome_shade(d, r * 0.8, ambient)
    col = rgb(color) * (shade * (0.75 + 0.5 * leaf[sl]))[..., None]
    layer.paint(sl, coverage(ragged, 1.5), col)


def _forest(layer, rng, leaf, top, base, palette, haze, size):
    """A tree line: a shadowed band whose ragged top and body are crowns in
    overlapping rows, with trunks and undergrowth along its foot."""
    y = layer.y
    edge = top + 50 * fbm(rng, 1, W, 180.0, octaves=3)[0]
    band = coverage(np.maximum(edge[None, :] - y, y - base))
    shadow = _lerp(rgb((26, 42, 26)) * (0.8 + 0.4 * leaf[..., None]), rgb((170, 190, 200)), haze * 0.7)
    layer.paint((slice(None), slice(None)), band, shadow)
    haze_col = np.asarray((175, 195, 205), np.float32)

    def crown_row(y_of, r_scale, darken, gap):
        cx = -40.0
        while cx < W + 40:
            r = size * r_scale * (0.6 + 0.6 * rng.random())
            col = np.asarray(palette[rng.integers(len(palette))], np.float32) * darken
            _crown(layer, leaf, cx, y_of(cx) + r * 0.3 * rng.random(), r, _lerp(col, haze_col, haze))
            cx += r * gap * (0.6 + 0.5 * rng.random())

    depth = base - top
    for row in (0.55, 0.3):
        crown_row(lambda cx: edge[int(np.clip(cx, 0, W - 1))] + depth * row, 1.0, 0.8, 1.3)
    crown_row(lambda cx: edge[int(np.clip(cx, 0, W - 1))] + size * 0.4, 1.0, 1.0, 0.7)
    for tx in rng.uniform(0, W, int(W / 30)):
        reg = layer.region(tx - 6, base - 80, tx + 6, base + 2)
        sl, xx, yy = reg
        d = sdf_capsule(xx, yy, tx, base - 75, tx + rng.uniform(-3, 3), base, 2.0, 3.5)
        layer.paint(sl, coverage(d) * 0.85, _lerp(rgb((44, 36, 28)), rgb((150, 165, 170)), haze * 0.6))
    crown_row(lambda cx: base - size * 0.15, 0.45, 1.15, 0.8)


def _ground(layer, rng, horizon, start, far, near, stripes):
    x, y = layer.x[start:], layer.y[start:]
    d = np.maximum(y - horizon, 1.0)
    gu, gv = (x - W / 2) / d * 40.0, 2400.0 / d
    near_t = np.clip((y - start) / (H - start), 0, 1)[..., None]
    base = _lerp(rgb(far), rgb(near), near_t)
    patch = fbm_at(rng, gu / 9.0, gv / 9.0, octaves=3)[..., None]
    dry = rgb((156, 152, 86))
    lush = rgb((52, 98, 36))
    col = np.where(patch > 0.5, _lerp(base, dry, (patch - 0.5) * 0.9), _lerp(base, lush, (0.5 - patch) * 0.9))
    blades = fbm(rng, H - start, W, 3.0, octaves=2, stretch=(5.0, 1.0))[..., None]
    col = col * (1.0 + (blades - 0.5) * (0.15 + 0.5 * near_t ** 1.5))
    if stripes:
        band = 0.5 + 0.5 * np.sin(gu / 5.0 * np.pi)
        col = col * (0.97 + 0.05 * _smoothstep(0.3, 0.7, band))[..., None]
    layer.rgb[start:] = col


def _track(layer, y0, color=(92, 88, 80)):
    """A low rail that carries moving targets across the lane."""
    reg = layer.region(0, y0 - 6, W, y0 + 8)
    sl, x, y = reg
    layer.paint(sl, coverage(np.abs(y - y0) - 2.5), rgb(color) * (0.9 + 0.2 * (y < y0))[..., None])
    layer.paint(sl, coverage(np.abs(y - (y0 + 4.5)) - 1.5) * 0.35, rgb((20, 30, 15)))


def _blade(layer, rng, bx, by, height, color):
    lean = rng.uniform(-0.35, 0.35) * height
    mx, my = bx + lean * 0.4, by - height * 0.55
    tx, ty = bx + lean, by - height
    reg = layer.region(min(bx, tx) - 5, ty - 2, max(bx, tx) + 5, by + 1)
    if reg is None:
        return
    sl, x, y = reg
    w = max(1.2, height / 28.0)
    d = smin(sdf_capsule(x, y, bx, by, mx, my, w, w * 0.7),
             sdf_capsule(x, y, mx, my, tx, ty, w * 0.7, 0.3), 1.0)
    tone = 0.8 + 0.4 * np.clip((by - y) / height, 0, 1)
    layer.paint(sl, coverage(d), rgb(color) * tone[..., None])


def _tufts(back, front, ground, rng, y_lo, y_hi, count, height):
    """Clumps of grass blades, larger and more of them towards the bottom;
    those rooted beyond the target's ground line stand behind it."""
    greens = [(70, 118, 40), (96, 132, 52), (120, 140, 64), (58, 100, 36), (136, 140, 70)]
    for _ in range(count):
        by = y_lo + (y_hi - y_lo) * np.sqrt(rng.random())
        bx = rng.uniform(-10, W + 10)
        col = greens[rng.integers(len(greens))]
        scale = height * (0.35 + (by - y_lo) / max(H - y_lo, 1))
        layer = front if by >= ground else back
        for _ in range(rng.integers(4, 10)):
            _blade(layer, rng, bx + rng.normal(0, scale * 0.15), by, scale * rng.uniform(0.6, 1.2), col)


def _framing_tree(layer, rng, leaf, x0, ground):
    """A near trunk at the frame's edge with its crown above the picture."""
    reg = layer.region(x0 - 90, 0, x0 + 90, ground + 10)
    sl, x, y = reg
    d = sdf_capsule(x, y, x0 + 18, -40, x0, ground, 34, 48)
    bark = fbm(rng, x.shape[0], x.shape[1], 5.0, octaves=3, stretch=(6.0, 1.0))
    shade = dome_shade(d, 40, 0.35)
    col = rgb((92, 78, 62)) * (shade * (0.7 + 0.6 * bark))[..., None]
    layer.paint(sl, coverage(d), col)
    for _ in range(14):
        _crown(layer, leaf, x0 + rng.uniform(-260, 260), rng.uniform(-120, 60), rng.uniform(70, 130),
               ((44, 84, 36), (60, 100, 42), (36, 70, 32))[rng.integers(3)], 0.35)


class Backdrop:
    """The still picture behind a target (`plain`), what passes in front of
    it (`front_rgb`, `front_alpha`), and both composed (`picture`)."""

    def __init__(self, plain, front):
        self.plain = plain
        self.front_rgb, self.front_alpha = front.rgb, front.alpha
        a = front.alpha[..., None]
        self.picture = _u8(plain / 255.0 * (1 - a) + front.rgb * a)

    def compose(self, sprite, x, y):
        """The picture with `sprite` standing at content point (x, y), behind
        the foreground."""
        frame = self.picture.copy()
        left, top = int(round(x - sprite.ax)), int(round(y - sprite.ay))
        h, w = sprite.alpha.shape
        x0, y0, x1, y1 = max(left, 0), max(top, 0), min(left + w, W), min(top + h, H)
        if x0 >= x1 or y0 >= y1:
            return frame
        region = self.plain[y0:y1, x0:x1].copy()
        over(region, sprite.rgb, sprite.alpha, left - x0, top - y0)
        a = self.front_alpha[y0:y1, x0:x1, None]
        frame[y0:y1, x0:x1] = _u8(region / 255.0 * (1 - a) + self.front_rgb[y0:y1, x0:x1] * a)
        return frame


def build(seed, horizon=520, forest=(360, 560), far=(120, 140, 76), near=(78, 132, 46),
          stripes=False, track=None, framing=(), tufts=((600, 1080, 260, 60),), haze=0.15,
          forest_size=44, ridge=True, ground=None):
    """Renders a backdrop. `forest` is the tree line's top and base in
    pixels, `track` the rail's height (None: no rail), `framing` the x of
    near trunks, `tufts` (top, bottom, count, height) bands of foreground
    grass, `ground` the target's ground line (default: the rail), which
    sorts what stands behind the target from what stands in front."""
    if ground is None:
        ground = track if track is not None else H
    rng = np.random.default_rng(seed)
    leaf = fbm(rng, H, W, 7.0, octaves=3)
    layer = Layer(W, H)
    _sky(layer, rng, horizon)
    if ridge:
        _ridge(layer, rng, horizon - 10, 90, (88, 118, 112), 420.0, 0.55)
    palette = [(46, 82, 40), (58, 96, 44), (40, 70, 38), (70, 102, 52), (52, 78, 46)]
    _forest(layer, rng, leaf, forest[0] + 60, forest[1], palette, haze + 0.35, forest_size * 0.55)
    _forest(layer, rng, leaf, forest[0], forest[1] + 10, palette, haze, forest_size)
    _ground(layer, rng, horizon - 60, forest[1] + 10, far, near, stripes)
    if track is not None:
        _track(layer, track)
    front = Layer(W, H)
    for x0 in framing:
        _framing_tree(front, rng, leaf, x0, H + 20)
    for lo, hi, count, height in tufts:
        _tufts(layer, front, ground, rng, lo, hi, count, height)
    return Backdrop(_u8(layer.rgb), front)
