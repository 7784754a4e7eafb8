"""Raster primitives for the demo content: noise, anti-aliased shapes and a
float RGB layer that composites them. Everything is plain numpy so the
content builds anywhere without extra packages."""
import numpy as np


def _smooth(f):
    return f * f * (3 - 2 * f)


def noise_at(table, u, v):
    """Smooth value noise of a random `table` at real coordinates (u, v),
    wrapping around the table."""
    n, m = table.shape
    u0, v0 = np.floor(u).astype(np.int64), np.floor(v).astype(np.int64)
    fu, fv = _smooth(u - u0), _smooth(v - v0)
    i0, i1 = v0 % n, (v0 + 1) % n
    j0, j1 = u0 % m, (u0 + 1) % m
    top = table[i0, j0] * (1 - fu) + table[i0, j1] * fu
    bot = table[i1, j0] * (1 - fu) + table[i1, j1] * fu
    return top * (1 - fv) + bot * fv


def fbm_at(rng, u, v, octaves=4, persistence=0.5):
    """Fractal noise in [0, 1] at real coordinates, first octave cell 1.0."""
    out = np.zeros(np.shape(u), np.float32)
    amp, total, f = 1.0, 0.0, 1.0
    for _ in range(octaves):
        table = rng.random((256, 256), dtype=np.float32)
        out += amp * noise_at(table, u * f, v * f)
        total += amp
        amp *= persistence
        f *= 2.0
    return out / total


def _upsample_axis(table, n, cell, axis):
    """Smoothly interpolates a coarse grid of `cell`-pixel cells onto n
    pixels along one axis."""
    pos = (np.arange(n, dtype=np.float32) + 0.5) / cell
    i0 = np.floor(pos).astype(np.int64)
    f = _smooth(pos - i0)
    a, b = np.take(table, i0, axis=axis), np.take(table, i0 + 1, axis=axis)
    f = f[:, None] if axis == 0 else f[None, :]
    return a * (1 - f) + b * f


def fbm(rng, h, w, cell, octaves=4, persistence=0.5, stretch=(1.0, 1.0)):
    """Fractal noise in [0, 1] over an h x w picture; `cell` is the first
    octave's cell size in pixels, `stretch` scales it per axis (y, x) for
    streaky textures. Each octave is a coarse random grid interpolated one
    axis at a time, which keeps full-picture textures fast."""
    out = np.zeros((h, w), np.float32)
    amp, total = 1.0, 0.0
    for _ in range(octaves):
        cy, cx = max(cell * stretch[0], 1.0), max(cell * stretch[1], 1.0)
        table = rng.random((int(h / cy) + 2, int(w / cx) + 2), dtype=np.float32)
        out += amp * _upsample_axis(_upsample_axis(table, w, cx, 1), h, cy, 0)
        total += amp
        amp *= persistence
        cell /= 2.0
    return out / total


def grid(h, w, x0=0.0, y0=0.0):
    """Pixel-centre coordinates of an h x w area whose top-left is (x0, y0)."""
    ys, xs = np.mgrid[0:h, 0:w].astype(np.float32)
    return xs + x0 + 0.5, ys + y0 + 0.5


def coverage(sdf, soft=1.0):
    """Anti-aliased coverage of a signed distance field (negative inside)."""
    return np.clip(0.5 - sdf / soft, 0.0, 1.0)


def smin(a, b, k):
    """Smooth union of two distance fields, blending over k pixels."""
    h = np.clip(0.5 + 0.5 * (b - a) / k, 0.0, 1.0)
    return b * (1 - h) + a * h - k * h * (1 - h)


def sdf_ellipse(x, y, cx, cy, rx, ry, angle=0.0):
    c, s = np.cos(angle), np.sin(angle)
    dx, dy = x - cx, y - cy
    u = (dx * c + dy * s) / rx
    v = (-dx * s + dy * c) / ry
    return (np.sqrt(u * u + v * v) - 1.0) * min(rx, ry)


def sdf_capsule(x, y, ax, ay, bx, by, ra, rb):
    """A segment from a to b whose radius goes from ra to rb (a tapered limb)."""
    px, py = x - ax, y - ay
    dx, dy = bx - ax, by - ay
    t = np.clip((px * dx + py * dy) / (dx * dx + dy * dy), 0.0, 1.0)
    ex, ey = px - dx * t, py - dy * t
    return np.sqrt(ex * ex + ey * ey) - (ra + (rb - ra) * t)


def sdf_box(x, y, x0, y0, x1, y1, r=0.0):
    """Axis-aligned rectangle with corner radius r."""
    cx, cy = (x0 + x1) / 2, (y0 + y1) / 2
    hx, hy = (x1 - x0) / 2 - r, (y1 - y0) / 2 - r
    qx, qy = np.abs(x - cx) - hx, np.abs(y - cy) - hy
    out = np.sqrt(np.maximum(qx, 0) ** 2 + np.maximum(qy, 0) ** 2)
    return out + np.minimum(np.maximum(qx, qy), 0) - r


def sdf_polygon(x, y, pts):
    """Signed distance to a closed polygon given as [(x, y), ...]."""
    pts = np.asarray(pts, np.float32)
    d = np.full(x.shape, np.inf, np.float32)
    inside = np.zeros(x.shape, bool)
    n = len(pts)
    for i in range(n):
        ax, ay = pts[i]
        bx, by = pts[(i + 1) % n]
        ex, ey = bx - ax, by - ay
        px, py = x - ax, y - ay
        t = np.clip((px * ex + py * ey) / max(ex * ex + ey * ey, 1e-6), 0.0, 1.0)
        qx, qy = px - ex * t, py - ey * t
        d = np.minimum(d, qx * qx + qy * qy)
        cond = (ay > y) != (by > y)
        xi = ax + (y - ay) * ex / (ey if ey != 0 else 1e-6)
        inside ^= cond & (x < xi)
    d = np.sqrt(d)
    return np.where(inside, -d, d)


LIGHT = (-0.55, -0.7, 0.45)


def dome_shade(sdf, radius, ambient=0.5, light=LIGHT):
    """Lambert shading of a rounded solid whose height rises from its outline
    over `radius` pixels: gives foam, straw and leaves their volume."""
    if min(sdf.shape) < 2:
        return np.full(sdf.shape, ambient, np.float32)
    depth = np.clip(-sdf / radius, 0.0, 1.0)
    height = np.sqrt(1.0 - (1.0 - depth) ** 2) * radius
    gy, gx = np.gradient(height)
    norm = np.sqrt(gx * gx + gy * gy + 1.0)
    lx, ly, lz = light
    ll = np.sqrt(lx * lx + ly * ly + lz * lz)
    lam = (-gx * lx - gy * ly + lz) / (norm * ll)
    return (ambient + (1.0 - ambient) * np.clip(lam, 0.0, 1.0) * 1.2).astype(np.float32)


def rgb(c):
    return np.asarray(c, np.float32) / 255.0


class Layer:
    """A float picture (straight colour in 0-1 plus coverage alpha) with its
    pixel-centre coordinate grid, painted region by region."""

    def __init__(self, w, h, color=(0, 0, 0), alpha=0.0):
        self.w, self.h = w, h
        self.rgb = np.empty((h, w, 3), np.float32)
        self.rgb[:] = rgb(color)
        self.alpha = np.full((h, w), alpha, np.float32)
        self.x, self.y = grid(h, w)

    def region(self, x0, y0, x1, y1):
        """Clamped integer bounds and coordinate views of a sub-rectangle."""
        x0, y0 = max(int(x0), 0), max(int(y0), 0)
        x1, y1 = min(int(np.ceil(x1)), self.w), min(int(np.ceil(y1)), self.h)
        if x0 >= x1 or y0 >= y1:
            return None
        return (slice(y0, y1), slice(x0, x1)), self.x[y0:y1, x0:x1], self.y[y0:y1, x0:x1]

    def paint(self, sl, cover, color):
        """Composites `color` (an RGB triple in 0-1 or a field of them) over
        the region `sl` with per-pixel `cover`."""
        a = cover[..., None]
        self.rgb[sl] = self.rgb[sl] * (1 - a) + color * a
        self.alpha[sl] = self.alpha[sl] + cover * (1 - self.alpha[sl])

    def to_u8(self):
        return (np.clip(self.rgb, 0, 1) * 255 + 0.5).astype(np.uint8)


def over(dst, src_rgb, src_alpha, x, y):
    """Composites a straight-alpha float sprite onto a uint8 RGB frame at
    integer (x, y), clipped to the frame."""
    h, w = src_alpha.shape
    H, W = dst.shape[:2]
    x0, y0 = max(x, 0), max(y, 0)
    x1, y1 = min(x + w, W), min(y + h, H)
    if x0 >= x1 or y0 >= y1:
        return
    s = (slice(y0 - y, y1 - y), slice(x0 - x, x1 - x))
    a = src_alpha[s][..., None]
    d = dst[y0:y1, x0:x1].astype(np.float32)
    dst[y0:y1, x0:x1] = np.clip(d * (1 - a) + src_rgb[s] * 255.0 * a + 0.5, 0, 255).astype(np.uint8)
