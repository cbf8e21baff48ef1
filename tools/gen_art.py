#!/usr/bin/env python3
"""Writes the game's UI art into content/art/ as RGBA PNG files, plus art.json describing them.

Every picture is drawn from signed distance functions with analytic anti-aliasing (coverage from the distance
to the edge) into a premultiplied float canvas, and written as PNG with zlib. Only the standard library is used;
noise and scatter come from random.Random with fixed seeds, so two runs give identical bytes.

Sizes are in pixels of the 1080 x 1920 reference canvas. Nine-slice images list their border insets in art.json.

Usage: gen_art.py [--out DIR] [--only NAME ...] [--jobs N]
"""

import argparse
import json
import math
import os
import random
import struct
import sys
import zlib

# ---------------------------------------------------------------------------------------------------------------
# Colours: tuples of floats (r, g, b, a), straight alpha.


def C(hexstr, a=1.0):
    h = hexstr.lstrip("#")
    return (int(h[0:2], 16) / 255.0, int(h[2:4], 16) / 255.0, int(h[4:6], 16) / 255.0, a)


def mix(c0, c1, t):
    return tuple(c0[i] + (c1[i] - c0[i]) * t for i in range(4))


def darker(c, f):
    return (c[0] * f, c[1] * f, c[2] * f, c[3])


def lighter(c, t):
    return (c[0] + (1 - c[0]) * t, c[1] + (1 - c[1]) * t, c[2] + (1 - c[2]) * t, c[3])


def with_alpha(c, a):
    return (c[0], c[1], c[2], a)


# The palette of the game.
CREAM = C("#FFF7E6")
CREAM_2 = C("#F6E6C6")
CREAM_EDGE = C("#DDBB88")
CREAM_EDGE_2 = C("#C49A64")
HONEY = C("#EDB465")
HONEY_2 = C("#D08D45")
WOOD = C("#B8763C")
WOOD_DARK = C("#8A5630")
WOOD_DEEP = C("#6E4226")
GREEN = C("#86C96E")
GREEN_2 = C("#5DAE51")
GREEN_DARK = C("#3E8A43")
GREEN_DEEP = C("#2F6B3A")
MINT = C("#CFEBC0")
CORAL = C("#FF8A70")
CORAL_2 = C("#EE6352")
CORAL_DARK = C("#C2473D")
GOLD = C("#FFD95A")
GOLD_2 = C("#F4B63A")
GOLD_DARK = C("#C8861E")
SILVER = C("#EEF2F6")
SILVER_2 = C("#B9C3CF")
SILVER_DARK = C("#7F8B99")
COPPER = C("#E9A56A")
COPPER_2 = C("#C77A3F")
COPPER_DARK = C("#93522A")
SKY = C("#86CDF2")
SKY_2 = C("#4FA6DE")
SKY_DARK = C("#2F78B2")
GREY = C("#DAD5CC")
GREY_2 = C("#B4AEA4")
GREY_DARK = C("#8A847A")
ORANGE = C("#FFC35E")
ORANGE_2 = C("#FF9C32")
ORANGE_DARK = C("#D0721E")
BROWN_TEXT = C("#6B4A2E")
SHADOW = C("#3A2814")
WHITE = (1.0, 1.0, 1.0, 1.0)

# ---------------------------------------------------------------------------------------------------------------
# Shapes: a distance function f(x, y) in pixels (negative inside) and a bounding box (x0, y0, x1, y1).

INF = 1e9


class Shape:
    __slots__ = ("f", "bb")

    def __init__(self, f, bb):
        self.f = f
        self.bb = bb

    def __or__(self, o):
        fa, fb = self.f, o.f
        return Shape(lambda x, y: min(fa(x, y), fb(x, y)), bb_union(self.bb, o.bb))

    def __and__(self, o):
        fa, fb = self.f, o.f
        return Shape(lambda x, y: max(fa(x, y), fb(x, y)), bb_inter(self.bb, o.bb))

    def __sub__(self, o):
        fa, fb = self.f, o.f
        return Shape(lambda x, y: max(fa(x, y), -fb(x, y)), self.bb)

    def grow(self, r):
        f = self.f
        return Shape(lambda x, y: f(x, y) - r, bb_grow(self.bb, max(r, 0)))

    def onion(self, w):
        """A band of half-width w centred on the outline."""
        f = self.f
        return Shape(lambda x, y: abs(f(x, y)) - w, bb_grow(self.bb, w))

    def shift(self, dx, dy):
        f = self.f
        b = self.bb
        return Shape(lambda x, y: f(x - dx, y - dy), (b[0] + dx, b[1] + dy, b[2] + dx, b[3] + dy))

    def rot(self, deg, cx, cy):
        """Rotated by deg degrees (clockwise on screen) about (cx, cy)."""
        f = self.f
        a = math.radians(deg)
        ca, sa = math.cos(a), math.sin(a)
        b = self.bb
        corners = [(b[0], b[1]), (b[2], b[1]), (b[0], b[3]), (b[2], b[3])]
        pts = [(cx + (px - cx) * ca - (py - cy) * sa, cy + (px - cx) * sa + (py - cy) * ca) for px, py in corners]

        def g(x, y):
            dx, dy = x - cx, y - cy
            return f(cx + dx * ca + dy * sa, cy - dx * sa + dy * ca)

        return Shape(g, (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts),
                         max(p[1] for p in pts)))

    def smooth_union(self, o, k):
        fa, fb = self.f, o.f

        def g(x, y):
            a, b = fa(x, y), fb(x, y)
            h = max(k - abs(a - b), 0.0) / k
            return min(a, b) - h * h * k * 0.25

        return Shape(g, bb_union(self.bb, o.bb))


def bb_union(a, b):
    return (min(a[0], b[0]), min(a[1], b[1]), max(a[2], b[2]), max(a[3], b[3]))


def bb_inter(a, b):
    return (max(a[0], b[0]), max(a[1], b[1]), min(a[2], b[2]), min(a[3], b[3]))


def bb_grow(b, r):
    return (b[0] - r, b[1] - r, b[2] + r, b[3] + r)


def circle(cx, cy, r):
    return Shape(lambda x, y: math.hypot(x - cx, y - cy) - r, (cx - r, cy - r, cx + r, cy + r))


def ellipse(cx, cy, rx, ry):
    """Close approximation of the distance to an ellipse (exact on the axes, good near the outline)."""
    def f(x, y):
        px, py = (x - cx) / rx, (y - cy) / ry
        k0 = math.hypot(px, py)
        if k0 < 1e-9:
            return -min(rx, ry)
        k1 = math.hypot(px / rx, py / ry)
        return k0 * (k0 - 1.0) / k1
    return Shape(f, (cx - rx, cy - ry, cx + rx, cy + ry))


def rbox(x0, y0, x1, y1, r):
    """Rounded rectangle; r is one radius or (top-left, top-right, bottom-right, bottom-left)."""
    cx, cy = (x0 + x1) * 0.5, (y0 + y1) * 0.5
    hw, hh = (x1 - x0) * 0.5, (y1 - y0) * 0.5
    if isinstance(r, (int, float)):
        rr = (r, r, r, r)
    else:
        rr = r

    def f(x, y):
        px, py = x - cx, y - cy
        if px < 0:
            rad = rr[0] if py < 0 else rr[3]
        else:
            rad = rr[1] if py < 0 else rr[2]
        qx = abs(px) - hw + rad
        qy = abs(py) - hh + rad
        ox = qx if qx > 0 else 0.0
        oy = qy if qy > 0 else 0.0
        inner = qx if qx > qy else qy
        return math.hypot(ox, oy) + (inner if inner < 0 else 0.0) - rad

    return Shape(f, (x0, y0, x1, y1))


def capsule(ax, ay, bx, by, r):
    ex, ey = bx - ax, by - ay
    ee = ex * ex + ey * ey or 1e-9

    def f(x, y):
        wx, wy = x - ax, y - ay
        t = (wx * ex + wy * ey) / ee
        t = 0.0 if t < 0 else (1.0 if t > 1 else t)
        return math.hypot(wx - ex * t, wy - ey * t) - r

    return Shape(f, (min(ax, bx) - r, min(ay, by) - r, max(ax, bx) + r, max(ay, by) + r))


def polyline(points, r):
    """A stroke of radius r along connected segments."""
    segs = []
    for (ax, ay), (bx, by) in zip(points[:-1], points[1:]):
        ex, ey = bx - ax, by - ay
        segs.append((ax, ay, ex, ey, ex * ex + ey * ey or 1e-9))

    def f(x, y):
        best = INF
        for ax, ay, ex, ey, ee in segs:
            wx, wy = x - ax, y - ay
            t = (wx * ex + wy * ey) / ee
            t = 0.0 if t < 0 else (1.0 if t > 1 else t)
            dx, dy = wx - ex * t, wy - ey * t
            d = dx * dx + dy * dy
            if d < best:
                best = d
        return math.sqrt(best) - r

    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return Shape(f, (min(xs) - r, min(ys) - r, max(xs) + r, max(ys) + r))


def poly(points):
    """Exact distance to a simple polygon."""
    pts = list(points)
    n = len(pts)

    def f(x, y):
        d = (x - pts[0][0]) ** 2 + (y - pts[0][1]) ** 2
        s = 1.0
        j = n - 1
        for i in range(n):
            vix, viy = pts[i]
            vjx, vjy = pts[j]
            ex, ey = vjx - vix, vjy - viy
            wx, wy = x - vix, y - viy
            ee = ex * ex + ey * ey or 1e-9
            t = (wx * ex + wy * ey) / ee
            t = 0.0 if t < 0 else (1.0 if t > 1 else t)
            bx, by = wx - ex * t, wy - ey * t
            dd = bx * bx + by * by
            if dd < d:
                d = dd
            c1 = y >= viy
            c2 = y < vjy
            c3 = ex * wy > ey * wx
            if (c1 and c2 and c3) or (not c1 and not c2 and not c3):
                s = -s
            j = i
        return s * math.sqrt(d)

    xs = [p[0] for p in pts]
    ys = [p[1] for p in pts]
    return Shape(f, (min(xs), min(ys), max(xs), max(ys)))


def star_points(cx, cy, r_out, r_in, n=5, rot=-90.0):
    pts = []
    for i in range(2 * n):
        a = math.radians(rot + i * 180.0 / n)
        r = r_out if i % 2 == 0 else r_in
        pts.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return pts


def heart(cx, cy, w):
    """A heart w pixels wide, centred on (cx, cy) (exact distance, after a well-known construction)."""
    s = w / 1.2071
    tip_y = cy + 1.1036 * s * 0.5
    r2 = math.sqrt(2.0) / 4.0

    def f(x, y):
        px = abs((x - cx) / s)
        py = (tip_y - y) / s
        if py + px > 1.0:
            return (math.hypot(px - 0.25, py - 0.75) - r2) * s
        d1 = px * px + (py - 1.0) ** 2
        m = 0.5 * max(px + py, 0.0)
        d2 = (px - m) ** 2 + (py - m) ** 2
        sign = 1.0 if px > py else -1.0
        return math.sqrt(min(d1, d2)) * sign * s

    return Shape(f, (cx - w / 2, tip_y - 1.11 * s, cx + w / 2, tip_y))


def vesica(cx, cy, length, width, deg=0.0):
    """A leaf (lens) shape, pointed at both ends, long axis vertical before rotation."""
    # Circle radius r at horizontal offset dd through the tips (0, +-b) and the sides (+-width/2, 0).
    b = length * 0.5
    hw = width * 0.5
    r = (b * b + hw * hw) / (2 * hw)
    dd = r - hw

    def f(x, y):
        px, py = abs(x - cx), abs(y - cy)
        if (py - b) * dd > px * b:
            return math.hypot(px, py - b)
        return math.hypot(px + dd, py) - r

    sh = Shape(f, (cx - hw, cy - b, cx + hw, cy + b))
    return sh.rot(deg, cx, cy) if deg else sh


def halfplane(nx, ny, px, py):
    """Everything on the side of the line through (px, py) opposite the normal (nx, ny)."""
    ln = math.hypot(nx, ny)
    nx, ny = nx / ln, ny / ln
    return Shape(lambda x, y: (x - px) * nx + (y - py) * ny, (-INF, -INF, INF, INF))


def bezier_points(p0, p1, p2, p3, n=24):
    pts = []
    for i in range(n + 1):
        t = i / n
        u = 1 - t
        x = u * u * u * p0[0] + 3 * u * u * t * p1[0] + 3 * u * t * t * p2[0] + t * t * t * p3[0]
        y = u * u * u * p0[1] + 3 * u * u * t * p1[1] + 3 * u * t * t * p2[1] + t * t * t * p3[1]
        pts.append((x, y))
    return pts


def arc_points(cx, cy, r, a0, a1, n=32):
    return [(cx + r * math.cos(math.radians(a0 + (a1 - a0) * i / n)),
             cy + r * math.sin(math.radians(a0 + (a1 - a0) * i / n))) for i in range(n + 1)]


# ---------------------------------------------------------------------------------------------------------------
# Paints: a colour or a function (x, y, d) -> colour.


def _stops_at(stops, t):
    if t <= stops[0][0]:
        return stops[0][1]
    for (t0, c0), (t1, c1) in zip(stops[:-1], stops[1:]):
        if t <= t1:
            u = (t - t0) / (t1 - t0) if t1 > t0 else 0.0
            u = u * u * (3 - 2 * u)
            return mix(c0, c1, u)
    return stops[-1][1]


def vgrad(y0, y1, *cols):
    """Vertical gradient through the colours, evenly spaced from y0 to y1."""
    stops = [(i / (len(cols) - 1), c) for i, c in enumerate(cols)]
    span = (y1 - y0) or 1.0
    return lambda x, y, d: _stops_at(stops, (y - y0) / span)


def lgrad(x0, y0, x1, y1, stops):
    ex, ey = x1 - x0, y1 - y0
    ee = ex * ex + ey * ey or 1.0
    return lambda x, y, d: _stops_at(stops, ((x - x0) * ex + (y - y0) * ey) / ee)


def rgrad(cx, cy, r, stops):
    return lambda x, y, d: _stops_at(stops, math.hypot(x - cx, y - cy) / r)


# ---------------------------------------------------------------------------------------------------------------
# Canvas


class Canvas:
    def __init__(self, w, h):
        self.w, self.h = w, h
        n = w * h
        self.r = [0.0] * n
        self.g = [0.0] * n
        self.b = [0.0] * n
        self.a = [0.0] * n

    def fill(self, shape, paint, blur=0.0, opacity=1.0, erase=False, bbox=None):
        """Composites paint over the canvas where shape covers it.

        Without blur the edge is anti-aliased over one pixel; with blur the edge fades over 2 * blur pixels
        (used for soft shadows and glows).
        """
        f = shape.f
        bb = bbox or shape.bb
        pad = blur + 2
        x0 = max(0, int(math.floor(bb[0] - pad)))
        y0 = max(0, int(math.floor(bb[1] - pad)))
        x1 = min(self.w, int(math.ceil(bb[2] + pad)))
        y1 = min(self.h, int(math.ceil(bb[3] + pad)))
        R, G, B, A = self.r, self.g, self.b, self.a
        w = self.w
        solid = not callable(paint)
        if solid:
            pr, pg, pb, pa = paint
        inv2b = 1.0 / (2 * blur) if blur > 0 else 0.0
        for y in range(y0, y1):
            py = y + 0.5
            row = y * w
            for x in range(x0, x1):
                px = x + 0.5
                d = f(px, py)
                if blur > 0:
                    if d >= blur:
                        continue
                    if d <= -blur:
                        cov = 1.0
                    else:
                        t = (d + blur) * inv2b
                        cov = 1.0 - t * t * (3 - 2 * t)
                else:
                    cov = 0.5 - d
                    if cov <= 0.0:
                        continue
                    if cov > 1.0:
                        cov = 1.0
                if not solid:
                    pr, pg, pb, pa = paint(px, py, d)
                sa = pa * cov * opacity
                if sa <= 0.0:
                    continue
                i = row + x
                k = 1.0 - sa
                if erase:
                    R[i] *= k
                    G[i] *= k
                    B[i] *= k
                    A[i] *= k
                else:
                    R[i] = pr * sa + R[i] * k
                    G[i] = pg * sa + G[i] * k
                    B[i] = pb * sa + B[i] * k
                    A[i] = sa + A[i] * k

    def rgba_bytes(self, dither_seed=None):
        """Straight-alpha 8-bit RGBA rows; an optional seeded dither hides banding in wide gradients."""
        rng = random.Random(dither_seed) if dither_seed is not None else None
        rows = []
        w = self.w
        for y in range(self.h):
            row = bytearray(w * 4)
            base = y * w
            for x in range(w):
                i = base + x
                a = self.a[i]
                if a <= 1e-6:
                    continue
                inv = 1.0 / a
                dr = rng.random() - 0.5 if rng else 0.0
                r = self.r[i] * inv * 255.0 + 0.5 + dr
                g = self.g[i] * inv * 255.0 + 0.5 + dr
                b = self.b[i] * inv * 255.0 + 0.5 + dr
                av = a * 255.0 + 0.5
                o = x * 4
                row[o] = 255 if r >= 255 else (0 if r < 0 else int(r))
                row[o + 1] = 255 if g >= 255 else (0 if g < 0 else int(g))
                row[o + 2] = 255 if b >= 255 else (0 if b < 0 else int(b))
                row[o + 3] = 255 if av >= 255 else int(av)
            rows.append(bytes(row))
        return rows


def png_bytes(w, h, rows):
    """An RGBA PNG; each row gets the filter (none, sub, up, average) with the smallest sum of magnitudes."""
    raw = bytearray()
    prev = bytes(w * 4)
    bpp = 4
    for row in rows:
        n = len(row)
        cands = []
        cands.append((0, row))
        sub = bytes((row[i] - (row[i - bpp] if i >= bpp else 0)) & 0xFF for i in range(n))
        cands.append((1, sub))
        up = bytes((row[i] - prev[i]) & 0xFF for i in range(n))
        cands.append((2, up))
        avg = bytes((row[i] - (((row[i - bpp] if i >= bpp else 0) + prev[i]) >> 1)) & 0xFF for i in range(n))
        cands.append((3, avg))
        best = min(cands, key=lambda c: sum(v if v < 128 else 256 - v for v in c[1]))
        raw.append(best[0])
        raw += best[1]
        prev = row

    def chunk(tag, data):
        c = struct.pack(">I", len(data)) + tag + data
        return c + struct.pack(">I", zlib.crc32(tag + data) & 0xFFFFFFFF)

    ihdr = struct.pack(">IIBBBBB", w, h, 8, 6, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", ihdr) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
            + chunk(b"IEND", b""))


# ---------------------------------------------------------------------------------------------------------------
# Shared looks


def soft_shadow(cv, shape, dx=0.0, dy=6.0, blur=6.0, alpha=0.28):
    cv.fill(shape.shift(dx, dy), with_alpha(SHADOW, alpha), blur=blur)


def top_rim(cv, shape, width=4.0, alpha=0.45, blur=1.2):
    """A light band along the upper edge, as if lit from above."""
    cv.fill(shape - shape.shift(0, width), with_alpha(WHITE, alpha), blur=blur)


def bottom_shade(cv, shape, width=6.0, alpha=0.18, blur=2.0, col=None):
    cv.fill(shape - shape.shift(0, -width), with_alpha(col or SHADOW, alpha), blur=blur)


def gloss(cv, shape, x0, y0, x1, y1, alpha=0.22):
    """A soft white gloss clipped to the upper part of a shape."""
    g = ellipse((x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2)
    cv.fill(shape.grow(-2) & g, lambda x, y, d: with_alpha(WHITE, alpha * min(1.0, (y1 - y) / ((y1 - y0) * 0.8))))


def bevel_object(cv, shape, bevel, face_paint, side_col, outline_col=None, outline=0.0, shadow=True,
                 shadow_alpha=0.25, shadow_blur=5.0, rim_alpha=0.45, rim_width=4.0):
    """A raised object: soft shadow, a darker side showing below by `bevel` pixels, then the face."""
    if shadow:
        soft_shadow(cv, shape, dy=bevel + 3, blur=shadow_blur, alpha=shadow_alpha)
    side = shape.shift(0, bevel)
    if outline > 0:
        cv.fill((shape | side).grow(outline), outline_col)
    cv.fill(side, side_col)
    cv.fill(shape, face_paint)
    if rim_alpha > 0:
        top_rim(cv, shape, width=rim_width, alpha=rim_alpha)


def glyph(cv, shape, fill_top=WHITE, fill_bottom=C("#F1E9D8"), outline_col=None, outline=4.0, shadow_dy=5.0):
    """A white icon glyph with a thin warm outline and a soft shadow; reads on any button colour and tints."""
    b = shape.bb
    soft_shadow(cv, shape.grow(outline), dy=shadow_dy, blur=4.0, alpha=0.3)
    cv.fill(shape.grow(outline), outline_col or with_alpha(C("#4A3320"), 0.55))
    cv.fill(shape, vgrad(b[1], b[3], fill_top, fill_bottom))
    top_rim(cv, shape, width=3.0, alpha=0.6, blur=1.0)


def sticker(cv, shape, base, outline=4.0, depth=None, shade=0.78, rim=0.5):
    """A coloured part with a darker outline of its own hue, a vertical gradient and a lit top rim."""
    b = shape.bb
    cv.fill(shape.grow(outline), darker(base, shade * 0.8))
    cv.fill(shape, vgrad(b[1], b[3], lighter(base, 0.18), darker(base, shade + (1 - shade) * 0.45)))
    if rim > 0:
        top_rim(cv, shape, width=3.5, alpha=rim, blur=1.2)


# ---------------------------------------------------------------------------------------------------------------
# Pictures. Each returns (canvas, extra info for art.json).


def tile_geometry():
    return 160, 172, 12  # width, height, thickness of the bottom edge


def art_tile_face():
    w, h, t = tile_geometry()
    cv = Canvas(w, h)
    face = rbox(1, 1, w - 1, h - 1 - t, 26)
    side = face.shift(0, t)
    cv.fill(side, vgrad(h - t - 24, h - 1, CREAM_EDGE, CREAM_EDGE_2))
    cv.fill(side - side.shift(0, -3), with_alpha(C("#A57A48"), 0.5), blur=1.0)
    cv.fill(face, vgrad(1, h - t, C("#FFFCF3"), C("#FBF1DC"), C("#F3E2C1")))
    # A soft inner border keeps the picture inside the face.
    cv.fill(face.grow(-5).onion(1.2), with_alpha(C("#E3C899"), 0.55))
    top_rim(cv, face, width=4.0, alpha=0.8, blur=1.0)
    bottom_shade(cv, face, width=7.0, alpha=0.10, blur=3.0)
    return cv, {"content": {"x": 8, "y": 8, "w": w - 16, "h": h - t - 16}}


def leaf_emblem(cx, cy, s):
    """Two small leaves on a short stem."""
    left = vesica(cx - 0.42 * s, cy - 0.1 * s, 0.95 * s, 0.5 * s, -50)
    right = vesica(cx + 0.42 * s, cy - 0.1 * s, 0.95 * s, 0.5 * s, 50)
    stem = capsule(cx, cy + 0.1 * s, cx, cy + 0.62 * s, 0.08 * s)
    return left | right | stem


def art_tile_face_down():
    w, h, t = tile_geometry()
    cv = Canvas(w, h)
    face = rbox(1, 1, w - 1, h - 1 - t, 26)
    side = face.shift(0, t)
    cv.fill(side, vgrad(h - t - 24, h - 1, C("#4F9A4E"), C("#3C7D40")))
    cv.fill(side - side.shift(0, -3), with_alpha(C("#285E30"), 0.5), blur=1.0)
    cv.fill(face, vgrad(1, h - t, C("#A4D889"), C("#86C96E"), C("#6DB45E")))
    # A diagonal lattice of faint stripes and a cream leaf emblem in the middle.
    inner = face.grow(-10)
    for k in range(-4, 6):
        off = k * 30.0
        band = halfplane(-1, -1, 80 + off, 80) & halfplane(1, 1, 80 + off + 9, 80)
        cv.fill(inner & band, with_alpha(WHITE, 0.10))
    cv.fill(inner.onion(1.5), with_alpha(C("#F4F8E8"), 0.55))
    emblem = leaf_emblem(w / 2, (h - t) / 2 - 4, 56)
    cv.fill(emblem.grow(3).shift(0, 3), with_alpha(C("#3E7E3E"), 0.35), blur=2)
    cv.fill(emblem, vgrad(40, 120, C("#FFFBEF"), C("#EADFC3")))
    top_rim(cv, face, width=4.0, alpha=0.5, blur=1.0)
    return cv, {"content": {"x": 8, "y": 8, "w": w - 16, "h": h - t - 16}}


def art_tile_shadow():
    w, h, t = tile_geometry()
    m = 16
    cv = Canvas(w + 2 * m, h + 2 * m)
    sh = rbox(m + 4, m + 8, m + w - 4, m + h, 28)
    cv.fill(sh, with_alpha(SHADOW, 0.38), blur=10.0)
    return cv, {"offset": {"x": -m, "y": -m}}


def art_tile_highlight():
    w, h, t = tile_geometry()
    m = 22
    cv = Canvas(w + 2 * m, h + 2 * m)
    outline = rbox(m - 2, m - 2, m + w + 2, m + h + 2, 30)
    cv.fill(outline.onion(5.0), with_alpha(C("#FFB627"), 0.9), blur=12.0)
    cv.fill(outline.onion(4.0), C("#FFD23F"))
    cv.fill(outline.onion(1.5), with_alpha(C("#FFF8D6"), 0.95))
    return cv, {"offset": {"x": -m, "y": -m}}


def art_tile_joined_link():
    w, h = 72, 44
    cv = Canvas(w, h)
    left = rbox(6, 10, 42, 34, 12)
    right = rbox(30, 10, 66, 34, 12)
    ring_l = left.onion(4.0)
    ring_r = right.onion(4.0)
    for ring in (ring_l, ring_r):
        soft_shadow(cv, ring, dy=3, blur=2.5, alpha=0.35)
    # Back half of the right link, then the whole left link, then the front half of the right link.
    back = ring_r & halfplane(0, 1, 0, 22)
    front = ring_r & halfplane(0, -1, 0, 22)
    metal = vgrad(4, 40, C("#FFF1B5"), GOLD_2, GOLD_DARK)
    cv.fill(back.grow(1.5), C("#8C5A16"))
    cv.fill(back, metal)
    cv.fill(ring_l.grow(1.5), C("#8C5A16"))
    cv.fill(ring_l, metal)
    cv.fill(front.grow(1.5), C("#8C5A16"))
    cv.fill(front, metal)
    for ring in (ring_l, front):
        top_rim(cv, ring, width=2.0, alpha=0.6, blur=0.8)
    return cv, {}


def coin_picture(cv, cx, cy, r, emblem=True):
    soft_shadow(cv, circle(cx, cy, r), dy=max(2, r * 0.08), blur=max(2, r * 0.08), alpha=0.3)
    cv.fill(circle(cx, cy + r * 0.06, r), GOLD_DARK)
    cv.fill(circle(cx, cy, r), vgrad(cy - r, cy + r, C("#FFE98A"), GOLD_2, C("#E09A26")))
    cv.fill(circle(cx, cy, r * 0.78), vgrad(cy - r, cy + r, C("#F1B23A"), C("#FFE27A")))
    cv.fill(circle(cx, cy, r * 0.72), vgrad(cy - r, cy + r, C("#FFE98F"), GOLD, GOLD_2))
    if emblem:
        e = leaf_emblem(cx, cy - r * 0.06, r * 0.82)
        cv.fill(e.shift(0, r * 0.04), with_alpha(C("#B5741A"), 0.7))
        cv.fill(e, vgrad(cy - r * 0.6, cy + r * 0.6, C("#FFF6C8"), C("#F7C84A")))
    top_rim(cv, circle(cx, cy, r), width=max(2.0, r * 0.07), alpha=0.6, blur=1.0)
    # Glint.
    g = vesica(cx - r * 0.45, cy - r * 0.45, r * 0.5, r * 0.14, 45)
    cv.fill(g, with_alpha(WHITE, 0.75))


def art_tile_coin_badge():
    cv = Canvas(56, 56)
    cv.fill(circle(28, 27, 25), with_alpha(WHITE, 1.0))
    coin_picture(cv, 28, 27, 21)
    return cv, {}


def art_coin():
    cv = Canvas(96, 96)
    coin_picture(cv, 48, 46, 42)
    return cv, {}


def art_coin_stack():
    w, h = 160, 140
    cv = Canvas(w, h)
    cv.fill(ellipse(80, 128, 70, 10), with_alpha(SHADOW, 0.25), blur=5)

    def disc(cx, cy, rx, ry, thick):
        body = ellipse(cx, cy + thick, rx, ry) | rbox(cx - rx, cy, cx + rx, cy + thick, 0)
        cv.fill(body.grow(1.5), C("#A8681A"))
        cv.fill(body, lgrad(cx - rx, 0, cx + rx, 0, [(0, C("#E09A26")), (0.4, C("#FFD86A")), (1, C("#C98420"))]))
        for k in range(1, 4):
            xk = cx - rx + 2 * rx * k / 4
            cv.fill(capsule(xk, cy + 3, xk, cy + thick + ry * 0.7, 0.8), with_alpha(C("#B0701C"), 0.45))
        top = ellipse(cx, cy, rx, ry)
        cv.fill(top, vgrad(cy - ry, cy + ry, C("#FFF0A8"), GOLD, GOLD_2))
        cv.fill(ellipse(cx, cy, rx * 0.72, ry * 0.68).onion(1.2), with_alpha(C("#D99A2C"), 0.8))
        cv.fill(ellipse(cx - rx * 0.3, cy - ry * 0.3, rx * 0.25, ry * 0.2), with_alpha(WHITE, 0.5), blur=2)

    for i in range(4):
        disc(56, 112 - i * 16, 40, 13, 12)
    for i in range(2):
        disc(108, 114 - i * 16, 40, 13, 12)
    coin_picture(cv, 114, 56, 30)
    return cv, {}


def art_tray_bar():
    w, h = 1000, 220
    cv = Canvas(w, h)
    body = rbox(6, 4, w - 6, h - 18, 48)
    soft_shadow(cv, body, dy=10, blur=7, alpha=0.3)
    cv.fill(body.shift(0, 8), C("#93592B"))
    cv.fill(body, vgrad(4, h - 18, C("#F2C27A"), HONEY, C("#D59448")))
    # Faint wood grain running along the bar; constant along x so it survives horizontal stretching.
    rng = random.Random(7)
    for k in range(9):
        y = 18 + k * 21 + rng.uniform(-4, 4)
        grain = rbox(40, y, w - 40, y + 1.5, 0.7) & body.grow(-8)
        cv.fill(grain, with_alpha(C("#B07436"), 0.16 + rng.uniform(0, 0.08)))
    top_rim(cv, body, width=5, alpha=0.55)
    recess = rbox(30, 26, w - 30, h - 42, 32)
    cv.fill(recess.grow(2), with_alpha(C("#FFE2A8"), 0.55))
    cv.fill(recess, vgrad(26, h - 42, C("#A96C35"), C("#B87B41")))
    # Inner shadow at the top of the recess.
    cv.fill(recess - recess.shift(0, 10), with_alpha(C("#5E3616"), 0.35), blur=4)
    return cv, {"nine_slice": {"left": 64, "top": 64, "right": 64, "bottom": 76}}


def slot_base(cv, w, h, col_top, col_bottom):
    slot = rbox(4, 4, w - 4, h - 4, 22)
    cv.fill(slot.grow(2.5), with_alpha(C("#FFE7B5"), 0.5))
    cv.fill(slot, vgrad(4, h - 4, col_top, col_bottom))
    cv.fill(slot - slot.shift(0, 9), with_alpha(C("#4E2C10"), 0.35), blur=3.5)
    return slot


def art_tray_slot():
    w, h = 128, 140
    cv = Canvas(w, h)
    slot_base(cv, w, h, C("#9C6230"), C("#AD713A"))
    return cv, {}


def art_tray_slot_extra():
    w, h = 128, 140
    cv = Canvas(w, h)
    slot = slot_base(cv, w, h, C("#8F6A3A"), C("#A57C46"))
    # Dashed golden border: short arcs of the inset outline.
    inner = slot.grow(-9)
    dash = Shape(lambda x, y: math.sin(math.atan2(y - h / 2, x - w / 2) * 14) * 6.0, (-INF, -INF, INF, INF))
    cv.fill(inner.onion(2.2) & dash, with_alpha(GOLD, 0.95))
    plus = capsule(w / 2, h / 2 - 20, w / 2, h / 2 + 20, 7) | capsule(w / 2 - 20, h / 2, w / 2 + 20, h / 2, 7)
    cv.fill(plus.shift(0, 3), with_alpha(C("#4E2C10"), 0.4), blur=2)
    cv.fill(plus.grow(2.5), C("#C8861E"))
    cv.fill(plus, vgrad(h / 2 - 27, h / 2 + 27, C("#FFF3B0"), GOLD))
    return cv, {}


def lock_picture(cv, cx, cy, s, body_col=GOLD, dark=GOLD_DARK):
    """A padlock s pixels tall centred on (cx, cy)."""
    bw = s * 0.78
    body = rbox(cx - bw / 2, cy - s * 0.08, cx + bw / 2, cy + s * 0.5, s * 0.14)
    shackle = (circle(cx, cy - s * 0.12, s * 0.27).onion(s * 0.065) & halfplane(0, 1, cx, cy - s * 0.1)) | \
        capsule(cx - s * 0.27, cy - s * 0.12, cx - s * 0.27, cy, s * 0.065) | \
        capsule(cx + s * 0.27, cy - s * 0.12, cx + s * 0.27, cy, s * 0.065)
    soft_shadow(cv, body | shackle, dy=s * 0.05, blur=s * 0.05, alpha=0.3)
    cv.fill(shackle.grow(s * 0.03), darker(SILVER_DARK, 0.8))
    cv.fill(shackle, vgrad(cy - s * 0.5, cy, SILVER, SILVER_2))
    top_rim(cv, shackle, width=2, alpha=0.7, blur=0.8)
    cv.fill(body.grow(s * 0.035), darker(dark, 0.85))
    cv.fill(body, vgrad(cy - s * 0.08, cy + s * 0.5, lighter(body_col, 0.35), body_col, darker(body_col, 0.85)))
    top_rim(cv, body, width=s * 0.05, alpha=0.6, blur=1.0)
    hole = circle(cx, cy + s * 0.16, s * 0.07) | poly([(cx - s * 0.04, cy + s * 0.18), (cx + s * 0.04, cy + s * 0.18),
                                                        (cx + s * 0.06, cy + s * 0.36), (cx - s * 0.06, cy + s * 0.36)])
    cv.fill(hole, darker(dark, 0.55))


def art_tray_slot_locked():
    w, h = 128, 140
    cv = Canvas(w, h)
    slot_base(cv, w, h, C("#8A7A66"), C("#9A8A74"))
    lock_picture(cv, w / 2, h / 2 - 4, 70)
    return cv, {}


def art_lock():
    cv = Canvas(96, 112)
    lock_picture(cv, 48, 54, 96)
    return cv, {}


def art_panel():
    w, h = 600, 600
    cv = Canvas(w, h)
    body = rbox(6, 4, w - 6, h - 20, 48)
    soft_shadow(cv, body, dy=10, blur=8, alpha=0.32)
    cv.fill(body.shift(0, 8), C("#A86A33"))
    cv.fill(body, vgrad(4, h - 20, C("#F4C57D"), HONEY, C("#D8964B")))
    top_rim(cv, body, width=5, alpha=0.5)
    inner = rbox(22, 20, w - 22, h - 38, 34)
    cv.fill(inner.grow(2.5), C("#B77A3E"))
    cv.fill(inner, vgrad(20, h - 38, C("#FFFAEE"), CREAM, C("#FBEED3")))
    cv.fill(inner - inner.shift(0, 8), with_alpha(C("#8A5A2A"), 0.22), blur=4)
    return cv, {"nine_slice": {"left": 64, "top": 64, "right": 64, "bottom": 76}}


def art_panel_header():
    w, h = 640, 168
    cv = Canvas(w, h)
    # Tails behind the banner, each with a notched end and a darker fold.
    for side in (-1, 1):
        if side < 0:
            tail = poly([(8, 62), (120, 62), (120, 144), (8, 144), (40, 103)])
            fold = poly([(88, 124), (120, 144), (120, 124)])
        else:
            tail = poly([(w - 8, 62), (w - 120, 62), (w - 120, 144), (w - 8, 144), (w - 40, 103)])
            fold = poly([(w - 88, 124), (w - 120, 144), (w - 120, 124)])
        soft_shadow(cv, tail, dy=5, blur=4, alpha=0.25)
        cv.fill(tail.grow(3), CORAL_DARK)
        cv.fill(tail, vgrad(62, 144, C("#F07A63"), C("#D95848")))
        cv.fill(fold, C("#9E3A32"))
    band = rbox(88, 20, w - 88, 124, 20)
    soft_shadow(cv, band, dy=6, blur=5, alpha=0.3)
    cv.fill(band.grow(3.5), CORAL_DARK)
    cv.fill(band, vgrad(20, 124, C("#FFA58E"), CORAL, CORAL_2))
    cv.fill(band.grow(-8).onion(1.5), with_alpha(C("#FFE3D6"), 0.55))
    top_rim(cv, band, width=5, alpha=0.5)
    bottom_shade(cv, band, width=10, alpha=0.12, blur=3)
    return cv, {"nine_slice": {"left": 160, "top": 44, "right": 160, "bottom": 68}}


BUTTONS = {
    "green": (C("#A6E07E"), C("#6EC256"), C("#4FA443"), C("#3A7F34")),
    "orange": (C("#FFD27A"), ORANGE, ORANGE_2, ORANGE_DARK),
    "blue": (C("#A8DDF7"), SKY, SKY_2, SKY_DARK),
    "grey": (C("#EEEAE3"), GREY, GREY_2, GREY_DARK),
}


def art_button(kind):
    w, h = 300, 136
    top, mid, low, side = BUTTONS[kind]
    cv = Canvas(w, h)
    face = rbox(6, 4, w - 6, h - 24, 40)
    bevel_object(cv, face, 12, vgrad(4, h - 24, top, mid, low), side, outline_col=darker(side, 0.75), outline=2.5,
                 shadow_alpha=0.28, shadow_blur=4)
    gloss(cv, face, 24, 8, w - 24, 56, alpha=0.28)
    return cv, {"nine_slice": {"left": 52, "top": 48, "right": 52, "bottom": 64}}


def art_button_round():
    w, h = 140, 148
    top, mid, low, side = BUTTONS["green"]
    cv = Canvas(w, h)
    face = circle(70, 66, 62)
    bevel_object(cv, face, 10, vgrad(4, 128, top, mid, low), side, outline_col=darker(side, 0.75), outline=2.5,
                 shadow_alpha=0.28, shadow_blur=4)
    gloss(cv, face, 30, 10, 110, 56, alpha=0.3)
    return cv, {}


def art_bar_bg():
    w, h = 240, 52
    cv = Canvas(w, h)
    bar = rbox(2, 2, w - 2, h - 2, 20)
    cv.fill(bar.grow(1), with_alpha(C("#FFF3D6"), 0.7))
    cv.fill(bar, vgrad(2, h - 2, C("#8E5B31"), C("#A87244")))
    cv.fill(bar - bar.shift(0, 7), with_alpha(C("#3F2410"), 0.4), blur=3)
    return cv, {"nine_slice": {"left": 26, "top": 24, "right": 26, "bottom": 24}}


def art_bar_fill():
    w, h = 232, 44
    cv = Canvas(w, h)
    bar = rbox(1, 1, w - 1, h - 1, 18)
    cv.fill(bar, C("#3F8A3A"))
    cv.fill(bar.grow(-2) - halfplane(0, -1, 0, h - 6), vgrad(1, h - 5, C("#B5EA8A"), C("#7ACB5C"),
                                                                           C("#5DB04A")))
    cv.fill(rbox(14, 6, w - 14, 15, 4.5), with_alpha(WHITE, 0.42), blur=1.5)
    return cv, {"nine_slice": {"left": 22, "top": 20, "right": 22, "bottom": 20}}


def art_badge():
    cv = Canvas(56, 56)
    c = circle(28, 27, 23)
    soft_shadow(cv, c, dy=3, blur=2.5, alpha=0.35)
    cv.fill(c.grow(3.5), WHITE)
    cv.fill(c, vgrad(4, 50, C("#FF9A82"), CORAL_2, C("#D94C40")))
    top_rim(cv, c, width=3, alpha=0.5, blur=1)
    return cv, {}


def star_shape(cx, cy, r):
    return poly(star_points(cx, cy, r * 0.88, r * 0.44)).grow(r * 0.1)


def art_star_full():
    cv = Canvas(128, 128)
    s = star_shape(64, 68, 58)
    soft_shadow(cv, s, dy=5, blur=4, alpha=0.3)
    cv.fill(s.grow(4), C("#D08A1A"))
    cv.fill(s, vgrad(10, 120, C("#FFF0A0"), GOLD, C("#F5A623")))
    inner = poly(star_points(64, 70, 30, 15)).grow(6)
    cv.fill(inner, with_alpha(C("#FFF6C6"), 0.45), blur=4)
    top_rim(cv, s, width=4, alpha=0.6, blur=1)
    cv.fill(vesica(44, 48, 22, 8, 40), with_alpha(WHITE, 0.7))
    return cv, {}


def art_star_empty():
    cv = Canvas(128, 128)
    s = star_shape(64, 68, 58)
    cv.fill(s.grow(4), with_alpha(C("#A8906E"), 0.9))
    cv.fill(s, vgrad(10, 120, C("#C9B493"), C("#DCCAAA")))
    cv.fill(s - s.shift(0, 6), with_alpha(C("#6B4A2E"), 0.35), blur=3)
    return cv, {}


def heart_picture(cv, cx, cy, wdt):
    hs = heart(cx, cy, wdt)
    soft_shadow(cv, hs, dy=wdt * 0.04, blur=wdt * 0.04, alpha=0.3)
    cv.fill(hs.grow(wdt * 0.035), C("#B8363A"))
    cv.fill(hs, vgrad(cy - wdt * 0.45, cy + wdt * 0.45, C("#FF9184"), C("#FF5F57"), C("#E0403F")))
    top_rim(cv, hs, width=wdt * 0.035, alpha=0.45, blur=1.0)
    cv.fill(vesica(cx - wdt * 0.24, cy - wdt * 0.2, wdt * 0.3, wdt * 0.13, 50), with_alpha(WHITE, 0.65))
    return hs


def art_heart():
    cv = Canvas(128, 116)
    heart_picture(cv, 64, 56, 116)
    return cv, {}


def lemniscate_points(cx, cy, a, n=72):
    pts = []
    for i in range(n + 1):
        t = 2 * math.pi * i / n
        s, c = math.sin(t), math.cos(t)
        d = 1 + s * s
        pts.append((cx + a * c / d, cy + a * s * c / d))
    return pts


def art_heart_infinite():
    cv = Canvas(128, 116)
    heart_picture(cv, 64, 56, 116)
    inf = polyline(lemniscate_points(64, 52, 34), 5.5)
    cv.fill(inf.grow(3).shift(0, 2), with_alpha(C("#8E2328"), 0.55), blur=1.5)
    cv.fill(inf, vgrad(36, 68, WHITE, C("#FFE6E0")))
    return cv, {}


# Chests ---------------------------------------------------------------------------------------------------------

CHESTS = {
    # body top, body bottom, band light, band mid, band dark
    "wood": (C("#C98B4E"), C("#9C6333"), COPPER, COPPER_2, COPPER_DARK),
    "silver": (C("#7FA6C6"), C("#557C9E"), SILVER, SILVER_2, SILVER_DARK),
    "gold": (C("#E0675A"), C("#A94038"), C("#FFF0A0"), GOLD_2, GOLD_DARK),
}


def chest_bands(cv, region, band_light, band_mid, band_dark, y0, y1, xs):
    for bx in xs:
        band = rbox(bx - 11, y0, bx + 11, y1, 3) & region
        cv.fill(band.grow(1.5) & region, band_dark)
        cv.fill(band, lgrad(bx - 11, 0, bx + 11, 0, [(0, band_mid), (0.4, band_light), (1, band_mid)]))


def art_chest(kind, opened):
    w, h = 240, 220
    body_top, body_bot, bl, bm, bd = CHESTS[kind]
    cv = Canvas(w, h)
    cv.fill(ellipse(120, 202, 100, 14), with_alpha(SHADOW, 0.3), blur=6)
    body = rbox(24, 110, 216, 200, (6, 6, 16, 16))
    if opened:
        glow = circle(120, 96, 110)
        cv.fill(glow, rgrad(120, 96, 110, [(0, C("#FFF6C0", 0.95)), (0.45, C("#FFE27A", 0.45)),
                                          (1, C("#FFE27A", 0.0))]))
        # The inside of the lid, tipped back: a trapezoid wider at the far edge.
        lid_in = poly([(14, 16), (226, 16), (210, 92), (30, 92)]).grow(6)
        cv.fill(lid_in.grow(3), darker(bd, 0.8))
        cv.fill(lid_in, vgrad(10, 98, darker(body_top, 0.8), darker(body_bot, 0.9)))
        lid_hollow = poly([(30, 28), (210, 28), (198, 92), (42, 92)]).grow(2)
        cv.fill(lid_hollow, vgrad(28, 92, darker(body_bot, 0.5), darker(body_bot, 0.68)))
        for top_x, bot_x in ((56, 64), (184, 176)):
            band = poly([(top_x - 12, 10), (top_x + 12, 10), (bot_x + 11, 98), (bot_x - 11, 98)]) & lid_in
            cv.fill(band.grow(1.5) & lid_in, bd)
            cv.fill(band, lgrad(top_x - 12, 0, top_x + 12, 0, [(0, bm), (0.4, bl), (1, bm)]))
        cv.fill(ellipse(120, 92, 96, 34), with_alpha(C("#FFE98A"), 0.55), blur=16)
        # Opening with the treasure light.
        mouth = rbox(26, 84, 214, 116, 10)
        cv.fill(mouth.grow(3), darker(bd, 0.8))
        cv.fill(mouth, vgrad(84, 116, C("#FFF3B0"), C("#FFD24A")))
        for i, (sx, sy, sr) in enumerate([(70, 92, 12), (104, 86, 14), (140, 90, 12), (172, 94, 11), (120, 98, 12)]):
            cv.fill(circle(sx, sy, sr).grow(1.5), GOLD_DARK)
            cv.fill(circle(sx, sy, sr), vgrad(sy - sr, sy + sr, C("#FFF2A6"), GOLD_2))
        cv.fill(rbox(26, 100, 214, 116, 4), with_alpha(C("#FFE88A"), 0.5), blur=3)
    cv.fill(body.grow(3), darker(bd, 0.75))
    cv.fill(body, vgrad(110, 200, body_top, body_bot))
    for y in (140, 170):
        cv.fill(rbox(28, y, 212, y + 2, 1), with_alpha(darker(body_bot, 0.6), 0.5))
    chest_bands(cv, body, bl, bm, bd, 110, 200, (60, 180))
    if not opened:
        lid = rbox(20, 34, 220, 114, (44, 44, 6, 6))
        cv.fill(lid.grow(3), darker(bd, 0.75))
        cv.fill(lid, vgrad(34, 114, lighter(body_top, 0.15), body_top, darker(body_top, 0.9)))
        cv.fill(rbox(24, 66, 216, 68, 1) & lid, with_alpha(darker(body_bot, 0.6), 0.4))
        chest_bands(cv, lid, bl, bm, bd, 34, 114, (60, 180))
        top_rim(cv, lid, width=5, alpha=0.4)
        gloss(cv, lid, 40, 38, 200, 70, alpha=0.18)
    # Rim band where lid meets body.
    rim = rbox(18, 104, 222, 120, 6)
    cv.fill(rim.grow(2), bd)
    cv.fill(rim, vgrad(104, 120, bl, bm))
    top_rim(cv, rim, width=2.5, alpha=0.5, blur=0.8)
    # Lock plate.
    plate = rbox(100, 100 if not opened else 112, 140, 146, 10)
    cv.fill(plate.grow(2.5), bd)
    cv.fill(plate, vgrad(100, 146, bl, bm))
    top_rim(cv, plate, width=2.5, alpha=0.6, blur=0.8)
    key = circle(120, 122 if not opened else 127, 5.5) | poly([(117, 124 if not opened else 129),
                                                              (123, 124 if not opened else 129),
                                                              (125, 138), (115, 138)])
    cv.fill(key, darker(bd, 0.55))
    if opened:
        for sx, sy, s in [(54, 40, 14), (186, 30, 18), (150, 8, 10), (30, 84, 9), (212, 76, 10)]:
            sparkle_shape(cv, sx, sy, s)
    return cv, {}


def sparkle_shape(cv, cx, cy, s, col=WHITE):
    pts = star_points(cx, cy, s, s * 0.22, n=4, rot=-90)
    sh = poly(pts).grow(s * 0.06)
    cv.fill(circle(cx, cy, s * 0.9), with_alpha(C("#FFF3B0"), 0.5), blur=s * 0.5)
    cv.fill(sh, col)


def art_gift_box():
    w, h = 192, 192
    cv = Canvas(w, h)
    cv.fill(ellipse(96, 180, 76, 10), with_alpha(SHADOW, 0.28), blur=5)
    body = rbox(30, 92, 162, 178, (4, 4, 14, 14))
    lid = rbox(20, 66, 172, 100, 10)
    cv.fill(body.grow(3), CORAL_DARK)
    cv.fill(body, vgrad(92, 178, C("#FF9A7E"), CORAL_2))
    bottom_shade(cv, body, width=10, alpha=0.12)
    ribbon_v = rbox(82, 92, 110, 178, 0) & body
    cv.fill(ribbon_v, lgrad(82, 0, 110, 0, [(0, GREEN_2), (0.45, C("#9BDC7E")), (1, GREEN_2)]))
    soft_shadow(cv, lid, dy=5, blur=3, alpha=0.25)
    cv.fill(lid.grow(3), CORAL_DARK)
    cv.fill(lid, vgrad(66, 100, C("#FFB49E"), CORAL))
    cv.fill(rbox(80, 66, 112, 100, 0) & lid, lgrad(80, 0, 112, 0, [(0, GREEN_2), (0.45, C("#A8E38A")), (1, GREEN_2)]))
    top_rim(cv, lid, width=4, alpha=0.5)
    # Bow: two loops and a knot.
    for sgn in (-1, 1):
        loop = ellipse(96 + sgn * 30, 46, 30, 18).rot(sgn * -25, 96 + sgn * 30, 46)
        hole = ellipse(96 + sgn * 30, 47, 15, 7).rot(sgn * -25, 96 + sgn * 30, 47)
        ring = loop - hole
        cv.fill(ring.grow(3), GREEN_DARK)
        cv.fill(ring, vgrad(26, 66, C("#B2E893"), GREEN_2))
        top_rim(cv, ring, width=3, alpha=0.45, blur=1)
        tail = poly([(96, 60), (96 + sgn * 14, 60), (96 + sgn * 34, 88), (96 + sgn * 24, 92), (96 + sgn * 16, 82)])
        cv.fill(tail.grow(2.5), GREEN_DARK)
        cv.fill(tail, GREEN_2)
    knot = rbox(82, 40, 110, 66, 10)
    cv.fill(knot.grow(3), GREEN_DARK)
    cv.fill(knot, vgrad(40, 66, C("#B8EC9A"), GREEN_2))
    top_rim(cv, knot, width=3, alpha=0.5, blur=1)
    return cv, {}


# Icons -------------------------------------------------------------------------------------------------------------

ICON = 128


def art_icon_plus():
    cv = Canvas(ICON, ICON)
    s = capsule(64, 26, 64, 98, 14) | capsule(28, 62, 100, 62, 14)
    glyph(cv, s)
    return cv, {}


def art_icon_close():
    cv = Canvas(ICON, ICON)
    s = capsule(34, 32, 94, 92, 13) | capsule(94, 32, 34, 92, 13)
    glyph(cv, s)
    return cv, {}


def art_icon_play():
    cv = Canvas(ICON, ICON)
    s = poly([(42, 26), (102, 62), (42, 98)]).grow(9)
    glyph(cv, s)
    return cv, {}


def art_icon_settings():
    cv = Canvas(ICON, ICON)
    cx, cy = 64, 62
    gear = circle(cx, cy, 36)
    for i in range(8):
        tooth = rbox(cx - 10, cy - 50, cx + 10, cy - 28, 5).rot(i * 45, cx, cy)
        gear = gear | tooth
    gear = gear - circle(cx, cy, 15)
    glyph(cv, gear)
    return cv, {}


def art_icon_home():
    cv = Canvas(ICON, ICON)
    roof = poly([(64, 18), (112, 60), (16, 60)]).grow(5)
    body = rbox(30, 52, 98, 104, 8)
    chimney = rbox(84, 24, 98, 50, 3)
    door = rbox(54, 70, 74, 104, (10, 10, 0, 0))
    house = (roof | body | chimney) - door
    glyph(cv, house)
    return cv, {}


def arrow_head(tip_x, tip_y, dir_deg, length, half_width):
    a = math.radians(dir_deg)
    dx, dy = math.cos(a), math.sin(a)
    bx, by = tip_x - dx * length, tip_y - dy * length
    nx, ny = -dy, dx
    return poly([(tip_x, tip_y), (bx + nx * half_width, by + ny * half_width),
                 (bx - nx * half_width, by - ny * half_width)]).grow(3)


def art_icon_undo():
    cv = Canvas(ICON, ICON)
    path = [(50, 40)] + arc_points(72, 66, 26, -90, 90, 28) + [(40, 92)]
    s = polyline(path, 10) | arrow_head(18, 40, 180, 34, 22)
    glyph(cv, s)
    return cv, {}


def art_icon_shuffle():
    cv = Canvas(ICON, ICON)
    a = polyline(bezier_points((16, 90), (56, 90), (60, 38), (94, 38), 28), 8)
    b = polyline(bezier_points((16, 38), (56, 38), (60, 90), (94, 90), 28), 8)
    heads = arrow_head(116, 38, 0, 28, 19) | arrow_head(116, 90, 0, 28, 19)
    s = a | b | heads
    glyph(cv, s)
    return cv, {}


def art_icon_magnet():
    cv = Canvas(ICON, ICON)
    cx, cy = 64, 74
    u = (circle(cx, cy, 34) - circle(cx, cy, 12)) & halfplane(0, -1, 0, cy - 2)
    legs = rbox(cx - 34, cy - 36, cx - 12, cy + 1, 0) | rbox(cx + 12, cy - 36, cx + 34, cy + 1, 0)
    body = u | legs
    tips = (rbox(cx - 34, cy - 50, cx - 12, cy - 32, (5, 5, 0, 0))
            | rbox(cx + 12, cy - 50, cx + 34, cy - 32, (5, 5, 0, 0)))
    rot = 35
    body_r = body.rot(rot, 64, 62)
    tips_r = tips.rot(rot, 64, 62)
    whole_r = body_r | tips_r
    soft_shadow(cv, whole_r.grow(4), dy=5, blur=4, alpha=0.3)
    cv.fill(whole_r.grow(4), C("#8E2F2C"))
    cv.fill(body_r, vgrad(14, 112, C("#FF9A8A"), C("#EF4F45"), C("#C93A36")))
    shine = ((circle(cx, cy, 27) - circle(cx, cy, 21)) & halfplane(0, -1, 0, cy) & halfplane(1, 0, cx - 8, 0)) | \
        capsule(cx - 24, cy - 30, cx - 24, cy, 3)
    cv.fill(shine.rot(rot, 64, 62), with_alpha(WHITE, 0.35), blur=1.0)
    cv.fill(tips_r, vgrad(14, 112, WHITE, SILVER_2))
    cv.fill(tips_r.onion(0.8), with_alpha(SILVER_DARK, 0.8))
    top_rim(cv, body_r, width=3.5, alpha=0.5, blur=1)
    return cv, {}


def art_icon_store():
    cv = Canvas(ICON, ICON)
    body = rbox(24, 54, 104, 110, 8)
    soft_shadow(cv, body, dy=5, blur=4, alpha=0.3)
    sticker(cv, body, C("#FFF1D6"), shade=0.85)
    door = rbox(52, 74, 76, 110, (6, 6, 0, 0))
    cv.fill(door.grow(2.5), C("#9C6333"))
    cv.fill(door, vgrad(74, 110, HONEY, HONEY_2))
    window = rbox(82, 68, 98, 88, 4)
    cv.fill(window.grow(2), C("#9C6333"))
    cv.fill(window, vgrad(68, 88, C("#D6F1FF"), SKY))
    # Striped awning with scalloped edge.
    aw = rbox(16, 24, 112, 52, (10, 10, 0, 0))
    scallops = circle(28, 52, 12) | circle(52, 52, 12) | circle(76, 52, 12) | circle(100, 52, 12)
    awning = aw | (scallops & halfplane(0, -1, 0, 46))
    soft_shadow(cv, awning, dy=4, blur=3, alpha=0.3)
    cv.fill(awning.grow(3.5), CORAL_DARK)
    cv.fill(awning, CREAM)
    for k in range(4):
        stripe = rbox(16 + k * 24, 20, 28 + k * 24, 70, 0) & awning
        cv.fill(stripe, vgrad(24, 64, C("#FF9E86"), CORAL_2))
    top_rim(cv, awning, width=3.5, alpha=0.5, blur=1)
    return cv, {}


def art_icon_events():
    cv = Canvas(ICON, ICON)
    cup = (rbox(34, 20, 94, 46, (4, 4, 0, 0)) | (circle(64, 44, 30) & halfplane(0, -1, 0, 44)))
    handles = (circle(34, 44, 16).onion(5) | circle(94, 44, 16).onion(5)) & halfplane(0, 1, 0, 60)
    stem = rbox(56, 70, 72, 90, 2)
    base = rbox(38, 88, 90, 108, 6)
    whole = cup | handles | stem | base
    soft_shadow(cv, whole, dy=5, blur=4, alpha=0.3)
    cv.fill(whole.grow(4), C("#B57316"))
    paint = vgrad(18, 108, C("#FFF0A0"), GOLD, C("#EFA52A"))
    cv.fill(whole, paint)
    cv.fill(base, vgrad(88, 108, C("#C88B4C"), C("#9E6535")))
    cv.fill(rbox(46, 94, 82, 102, 3), with_alpha(C("#FFE8A8"), 0.8))
    top_rim(cv, cup, width=3.5, alpha=0.6, blur=1)
    s = star_shape(64, 44, 14)
    cv.fill(s, with_alpha(WHITE, 0.85))
    cv.fill(vesica(46, 34, 18, 6, 30), with_alpha(WHITE, 0.6))
    return cv, {}


def art_icon_calendar():
    cv = Canvas(ICON, ICON)
    page = rbox(18, 26, 110, 110, 14)
    soft_shadow(cv, page, dy=5, blur=4, alpha=0.3)
    cv.fill(page.grow(4), C("#9C6333"))
    cv.fill(page, vgrad(26, 110, C("#FFFCF3"), C("#F3E4C6")))
    header = page & halfplane(0, 1, 0, 52)
    cv.fill(header, vgrad(26, 52, C("#FF9E86"), CORAL_2))
    top_rim(cv, page, width=3.5, alpha=0.5, blur=1)
    for x in (42, 86):
        ring = rbox(x - 5, 14, x + 5, 38, 5)
        cv.fill(ring.grow(2.5), C("#7F8B99"))
        cv.fill(ring, vgrad(14, 38, SILVER, SILVER_2))
    for row in range(3):
        for col in range(4):
            x = 34 + col * 20
            y = 66 + row * 15
            sq = rbox(x - 6, y - 5, x + 6, y + 5, 3)
            if row == 1 and col == 2:
                cv.fill(sq.grow(3), GREEN_DARK)
                cv.fill(sq.grow(2), GREEN)
            else:
                cv.fill(sq, with_alpha(C("#C9A77A"), 0.8))
    return cv, {}


def art_icon_map():
    cv = Canvas(ICON, ICON)
    panels = [[(14, 30), (48, 20), (48, 100), (14, 110)],
              [(48, 20), (80, 30), (80, 110), (48, 100)],
              [(80, 30), (114, 20), (114, 100), (80, 110)]]
    whole = poly([(14, 30), (48, 20), (80, 30), (114, 20), (114, 100), (80, 110), (48, 100), (14, 110)])
    soft_shadow(cv, whole, dy=5, blur=4, alpha=0.3)
    cv.fill(whole.grow(4), C("#5E8A3C"))
    cols = [C("#C9EBA8"), C("#B3DE8E"), C("#C9EBA8")]
    for p, col in zip(panels, cols):
        cv.fill(poly(p), vgrad(20, 110, lighter(col, 0.2), col))
    cv.fill(poly(panels[1]), with_alpha(SHADOW, 0.08))
    # Dashed path.
    path = bezier_points((26, 92), (46, 60), (70, 98), (92, 52), 30)
    for i in range(0, len(path) - 1, 3):
        a, b = path[i], path[min(i + 1, len(path) - 1)]
        cv.fill(capsule(a[0], a[1], b[0], b[1], 2.6), with_alpha(C("#8A5630"), 0.85))
    # Pin.
    pin = circle(92, 40, 14) | poly([(80, 46), (104, 46), (92, 66)])
    pin = pin.smooth_union(circle(92, 60, 2), 4)
    cv.fill(pin.grow(3), CORAL_DARK)
    cv.fill(pin, vgrad(26, 66, C("#FF9E86"), CORAL_2))
    cv.fill(circle(92, 40, 5.5), WHITE)
    top_rim(cv, pin, width=3, alpha=0.5, blur=1)
    return cv, {}


def art_tab_bar_bg():
    w, h = 1080, 220
    cv = Canvas(w, h)
    body = rbox(0, 20, w, h + 60, (44, 44, 0, 0))
    cv.fill(body.shift(0, -6), with_alpha(SHADOW, 0.2), blur=8)
    cv.fill(body, HONEY_2)
    inner = rbox(0, 28, w, h + 60, (38, 38, 0, 0))
    cv.fill(inner, vgrad(28, h, C("#FFF8E8"), C("#F6E6C6"), C("#EED8B0")))
    top_rim(cv, inner, width=4, alpha=0.7)
    return cv, {"nine_slice": {"left": 60, "top": 72, "right": 60, "bottom": 40}}


def art_tab_selected():
    w, h = 216, 196
    cv = Canvas(w, h)
    face = rbox(8, 8, w - 8, h - 18, 36)
    cv.fill(face.grow(6), with_alpha(C("#FFE9A8"), 0.55), blur=6)
    bevel_object(cv, face, 8, vgrad(8, h - 18, C("#BFEAA0"), C("#8ED070"), C("#6DBB55")), C("#4E9A44"),
                 outline_col=C("#3F7F37"), outline=2.5, shadow_alpha=0.22)
    gloss(cv, face, 28, 12, w - 28, 60, alpha=0.25)
    return cv, {"nine_slice": {"left": 48, "top": 48, "right": 48, "bottom": 56}}


def art_plant_sprout():
    w, h = 112, 136
    cv = Canvas(w, h)
    cv.fill(ellipse(56, 128, 34, 6), with_alpha(SHADOW, 0.28), blur=3)
    stem = polyline(bezier_points((56, 86), (54, 70), (60, 56), (56, 40), 12), 4.5)
    cv.fill(stem.grow(2.5), GREEN_DEEP)
    cv.fill(stem, GREEN_2)
    for sgn, ang in ((-1, -58), (1, 58)):
        leaf = vesica(56 + sgn * 22, 36, 46, 24, ang)
        cv.fill(leaf.grow(2.5), GREEN_DEEP)
        cv.fill(leaf, vgrad(14, 58, C("#B5E58E"), GREEN, GREEN_2))
        vein = capsule(56 + sgn * 4, 42, 56 + sgn * 34, 28, 1.2) & leaf.grow(-3)
        cv.fill(vein, with_alpha(GREEN_DEEP, 0.5))
        top_rim(cv, leaf, width=2.5, alpha=0.5, blur=0.8)
    pot = poly([(26, 84), (86, 84), (78, 126), (34, 126)]).grow(4)
    rim = rbox(18, 76, 94, 96, 8)
    cv.fill(pot.grow(2.5), C("#A4483A"))
    cv.fill(pot, vgrad(84, 128, C("#F29A7C"), C("#DE6F55")))
    cv.fill(rim.grow(2.5), C("#A4483A"))
    cv.fill(rim, vgrad(76, 96, C("#FFB397"), C("#EC8466")))
    top_rim(cv, rim, width=3, alpha=0.5, blur=1)
    # A friendly face.
    for ex in (46, 66):
        cv.fill(ellipse(ex, 106, 3.6, 4.6), C("#5A2A20"))
        cv.fill(circle(ex + 1.2, 104.4, 1.3), with_alpha(WHITE, 0.9))
    smile = polyline(arc_points(56, 108, 7, 30, 150, 10), 1.6)
    cv.fill(smile, C("#5A2A20"))
    for ex in (38, 74):
        cv.fill(ellipse(ex, 113, 5, 3), with_alpha(C("#FF6F6F"), 0.45), blur=1.5)
    return cv, {}


def art_level_node():
    cv = Canvas(96, 96)
    c = circle(48, 44, 38)
    bevel_object(cv, c, 6, vgrad(6, 82, C("#FFFCF3"), CREAM_2), CREAM_EDGE_2, outline_col=HONEY_2, outline=4,
                 shadow_alpha=0.25, shadow_blur=3)
    cv.fill(c.grow(-6).onion(1.2), with_alpha(C("#E3C899"), 0.8))
    return cv, {}


def art_level_node_done():
    cv = Canvas(96, 96)
    c = circle(48, 44, 38)
    bevel_object(cv, c, 6, vgrad(6, 82, C("#A6E07E"), C("#5DB04A")), C("#3A7F34"), outline_col=C("#2F6B2C"),
                 outline=4, shadow_alpha=0.25, shadow_blur=3)
    tick = polyline([(30, 46), (43, 58), (68, 32)], 7)
    cv.fill(tick.grow(2.5).shift(0, 2), with_alpha(C("#1F4F22"), 0.45), blur=1)
    cv.fill(tick, vgrad(26, 64, WHITE, C("#EAF6E2")))
    gloss(cv, c, 22, 10, 74, 36, alpha=0.22)
    return cv, {}


def art_particle_leaf():
    cv = Canvas(48, 48)
    leaf = vesica(24, 24, 40, 20, 35)
    cv.fill(leaf.grow(1.5), GREEN_DARK)
    cv.fill(leaf, lgrad(10, 10, 38, 38, [(0, C("#C2EC9E")), (1, GREEN_2)]))
    vein = capsule(13, 40, 35, 8, 1.0) & leaf.grow(-2)
    cv.fill(vein, with_alpha(GREEN_DEEP, 0.5))
    return cv, {}


def art_particle_sparkle():
    cv = Canvas(64, 64)
    cv.fill(circle(32, 32, 16), with_alpha(C("#FFF6C8"), 0.6), blur=14)
    sh = poly(star_points(32, 32, 30, 5.5, n=4, rot=-90)).grow(1.2)
    cv.fill(sh, rgrad(32, 32, 30, [(0, WHITE), (0.5, C("#FFF6C8")), (1, C("#FFE27A"))]))
    return cv, {}


def art_particle_circle():
    cv = Canvas(32, 32)
    cv.fill(circle(16, 16, 11), WHITE, blur=4)
    return cv, {}


def art_radial_glow():
    cv = Canvas(256, 256)
    cv.fill(circle(128, 128, 128), rgrad(128, 128, 128, [(0, C("#FFFFFF", 1.0)), (0.35, C("#FFFFFF", 0.55)),
                                                        (0.7, C("#FFFFFF", 0.15)), (1.0, C("#FFFFFF", 0.0))]))
    return cv, {}


def art_white():
    cv = Canvas(4, 4)
    for i in range(16):
        cv.r[i] = cv.g[i] = cv.b[i] = cv.a[i] = 1.0
    return cv, {}


def art_vignette():
    w, h = 270, 480
    cv = Canvas(w, h)
    for y in range(h):
        for x in range(w):
            u = (x + 0.5) / w * 2 - 1
            v = (y + 0.5) / h * 2 - 1
            d = math.sqrt(u * u * 0.9 + v * v)
            t = min(1.0, max(0.0, (d - 0.55) / 0.85))
            a = 0.42 * t * t * (3 - 2 * t)
            i = y * w + x
            cv.r[i], cv.g[i], cv.b[i], cv.a[i] = SHADOW[0] * a, SHADOW[1] * a, SHADOW[2] * a, a
    return cv, {}


def art_background_garden():
    w, h = 1080, 1920
    cv = Canvas(w, h)
    sky = [(0.0, C("#FDF6E2")), (0.35, C("#EEF5DC")), (0.62, C("#D9EDCB")), (1.0, C("#C3E2B2"))]
    R, G, B, A = cv.r, cv.g, cv.b, cv.a
    sun_x, sun_y, sun_r = 820.0, 260.0, 520.0
    for y in range(h):
        base = _stops_at(sky, y / (h - 1))
        for x in range(w):
            i = y * w + x
            d = math.hypot(x - sun_x, y - sun_y) / sun_r
            glow = max(0.0, 1.0 - d)
            glow = glow * glow * 0.55
            R[i] = base[0] + (1.0 - base[0]) * glow
            G[i] = base[1] + (0.98 - base[1]) * glow
            B[i] = base[2] + (0.86 - base[2]) * glow
            A[i] = 1.0
    # Soft clouds.
    for cx, cy, s in ((240, 300, 1.0), (700, 520, 0.75), (980, 180, 0.6)):
        cl = (circle(cx, cy, 70 * s) | circle(cx - 80 * s, cy + 24 * s, 50 * s)
              | circle(cx + 86 * s, cy + 20 * s, 56 * s)
              | rbox(cx - 120 * s, cy + 10 * s, cx + 130 * s, cy + 70 * s, 30 * s))
        cv.fill(cl, with_alpha(WHITE, 0.42), blur=18)

    # Rolling hills, far to near: each layer is the area below a sum of sines, with little bushes on its ridge.
    rng = random.Random(1920)

    def hill(base_y, amps, col_top, col_bottom, bush_col, bushes):
        def ridge(x):
            top = base_y
            for amp, per, ph in amps:
                top += amp * math.sin(2 * math.pi * x / per + ph)
            return top

        sh = Shape(lambda x, y: ridge(x) - y, (0, base_y - sum(a for a, _, _ in amps), w, h))
        for _ in range(bushes):
            bx = rng.uniform(30, w - 30)
            by = ridge(bx) + rng.uniform(2, 8)
            s = rng.uniform(0.8, 1.35)
            bush = circle(bx, by - 14 * s, 32 * s) | circle(bx - 32 * s, by, 24 * s) | circle(bx + 33 * s, by, 22 * s)
            cv.fill(bush, vgrad(by - 46 * s, by + 20 * s, lighter(bush_col, 0.12), bush_col), blur=1.0)
        cv.fill(sh, vgrad(base_y - 60, h, col_top, col_bottom), blur=1.2)
        cv.fill(sh - sh.shift(0, 14), with_alpha(WHITE, 0.10), blur=6)
        return sh

    hill(1160, [(48, 1300, 0.4), (22, 560, 1.7)], C("#D4EAC0"), C("#C6E2B0"), C("#C0DFA8"), 0)
    hill(1300, [(56, 1500, 2.2), (20, 480, 0.3)], C("#BFE0A6"), C("#ACD794"), C("#A6D48E"), 4)
    hill(1470, [(60, 1700, 4.0), (26, 620, 1.1)], C("#A9D690"), C("#97CC80"), C("#8FC87A"), 4)
    hill(1660, [(50, 1400, 1.2), (18, 430, 2.5)], C("#93CA7D"), C("#80BE6E"), C("#7BBA69"), 3)

    # A few faint leaves drifting through the sky.
    for _ in range(14):
        lx = rng.uniform(40, w - 40)
        ly = rng.uniform(200, 1050)
        size = rng.uniform(26, 50)
        ang = rng.uniform(0, 360)
        leaf = vesica(lx, ly, size, size * 0.46, ang)
        cv.fill(leaf, with_alpha(C("#A8D58F") if rng.random() < 0.6 else WHITE, rng.uniform(0.16, 0.26)), blur=0.8)
    # Hanging foliage in the top corners.
    for sgn, x0 in ((1, -30), (-1, w + 30)):
        for k in range(7):
            lx = x0 + sgn * (40 + k * 34 + rng.uniform(-10, 10))
            ly = -10 + k * 26 + rng.uniform(-8, 8)
            leaf = vesica(lx, ly, 120 - k * 8, 52 - k * 3, sgn * (60 + k * 12))
            cv.fill(leaf, with_alpha(C("#8FCB7B"), 0.32 - k * 0.025), blur=2.0)
    # Foreground grass blades along the very bottom.
    for i in range(70):
        gx = i * (w / 69.0) + rng.uniform(-8, 8)
        hgt = rng.uniform(40, 90)
        lean = rng.uniform(-18, 18)
        blade = poly([(gx - 7, h + 2), (gx + 7, h + 2), (gx + lean, h - hgt)])
        cv.fill(blade, with_alpha(C("#6BAF5F"), 0.6), blur=1.0)
    return cv, {"dither": 5}


# ---------------------------------------------------------------------------------------------------------------

def art_tile_face_event():
    """The face of a live-event tile: the usual tile in festive gold with a ring of dots inside the rim."""
    w, h, t = tile_geometry()
    cv = Canvas(w, h)
    face = rbox(1, 1, w - 1, h - 1 - t, 26)
    side = face.shift(0, t)
    cv.fill(side, vgrad(h - t - 24, h - 1, GOLD_2, GOLD_DARK))
    cv.fill(side - side.shift(0, -3), with_alpha(C("#8A5A12"), 0.5), blur=1.0)
    cv.fill(face, vgrad(1, h - t, C("#FFF8D6"), C("#FFE9A3"), C("#FFD66B")))
    cv.fill(face.grow(-5).onion(2.0), with_alpha(C("#E0A21F"), 0.75))
    for i in range(12):
        a = math.radians(i * 30.0)
        cx = w / 2 + math.cos(a) * (w / 2 - 14)
        cy = (h - t) / 2 + math.sin(a) * ((h - t) / 2 - 14)
        cv.fill(circle(cx, cy, 3.2), with_alpha(WHITE, 0.85), blur=0.6)
    top_rim(cv, face, width=4.0, alpha=0.8, blur=1.0)
    bottom_shade(cv, face, width=7.0, alpha=0.12, blur=3.0)
    return cv, {"content": {"x": 8, "y": 8, "w": w - 16, "h": h - t - 16}}


def art_event_banner():
    """A ribbon banner for the live-event popups, with two folded tails."""
    w, h = 900, 220
    cv = Canvas(w, h)
    body = rbox(90, 30, w - 90, h - 50, 24)
    left = poly([(10, 70), (120, 70), (120, h - 20), (10, h - 20), (50, (70 + h - 20) / 2)])
    right = poly([(w - 10, 70), (w - 120, 70), (w - 120, h - 20), (w - 10, h - 20), (w - 50, (70 + h - 20) / 2)])
    soft_shadow(cv, body | left | right, dy=8.0, blur=8.0, alpha=0.25)
    cv.fill(left | right, vgrad(70, h - 20, C("#C2417A"), C("#8E2457")))
    cv.fill(body, vgrad(30, h - 50, C("#FF7BAC"), C("#E04B86"), C("#C2417A")))
    top_rim(cv, body, width=5.0, alpha=0.6, blur=1.2)
    gloss(cv, body, 110, 36, w - 110, 90, alpha=0.2)
    return cv, {"nine_slice": {"left": 140, "top": 40, "right": 140, "bottom": 60}}


ART = [
    ("tile_face", art_tile_face),
    ("tile_face_down", art_tile_face_down),
    ("tile_shadow", art_tile_shadow),
    ("tile_highlight", art_tile_highlight),
    ("tile_joined_link", art_tile_joined_link),
    ("tile_coin_badge", art_tile_coin_badge),
    ("tray_bar", art_tray_bar),
    ("tray_slot", art_tray_slot),
    ("tray_slot_extra", art_tray_slot_extra),
    ("tray_slot_locked", art_tray_slot_locked),
    ("panel", art_panel),
    ("panel_header", art_panel_header),
    ("button_green", lambda: art_button("green")),
    ("button_orange", lambda: art_button("orange")),
    ("button_blue", lambda: art_button("blue")),
    ("button_grey", lambda: art_button("grey")),
    ("button_round", art_button_round),
    ("bar_bg", art_bar_bg),
    ("bar_fill", art_bar_fill),
    ("badge", art_badge),
    ("star_full", art_star_full),
    ("star_empty", art_star_empty),
    ("heart", art_heart),
    ("heart_infinite", art_heart_infinite),
    ("coin", art_coin),
    ("coin_stack", art_coin_stack),
    ("chest_wood", lambda: art_chest("wood", False)),
    ("chest_silver", lambda: art_chest("silver", False)),
    ("chest_gold", lambda: art_chest("gold", False)),
    ("chest_wood_open", lambda: art_chest("wood", True)),
    ("chest_silver_open", lambda: art_chest("silver", True)),
    ("chest_gold_open", lambda: art_chest("gold", True)),
    ("gift_box", art_gift_box),
    ("lock", art_lock),
    ("icon_magnet", art_icon_magnet),
    ("icon_shuffle", art_icon_shuffle),
    ("icon_undo", art_icon_undo),
    ("icon_plus", art_icon_plus),
    ("icon_settings", art_icon_settings),
    ("icon_home", art_icon_home),
    ("icon_play", art_icon_play),
    ("icon_close", art_icon_close),
    ("icon_store", art_icon_store),
    ("icon_events", art_icon_events),
    ("icon_calendar", art_icon_calendar),
    ("icon_map", art_icon_map),
    ("tab_bar_bg", art_tab_bar_bg),
    ("tab_selected", art_tab_selected),
    ("plant_sprout", art_plant_sprout),
    ("level_node", art_level_node),
    ("level_node_done", art_level_node_done),
    ("background_garden", art_background_garden),
    ("vignette", art_vignette),
    ("particle_leaf", art_particle_leaf),
    ("particle_sparkle", art_particle_sparkle),
    ("particle_circle", art_particle_circle),
    ("radial_glow", art_radial_glow),
    ("white", art_white),
    ("tile_face_event", art_tile_face_event),
    ("event_banner", art_event_banner),
]
ART_BY_NAME = dict(ART)


def render_one(job):
    name, out_dir = job
    cv, info = ART_BY_NAME[name]()
    dither = info.pop("dither", None)
    rows = cv.rgba_bytes(dither_seed=dither)
    data = png_bytes(cv.w, cv.h, rows)
    with open(os.path.join(out_dir, name + ".png"), "wb") as fh:
        fh.write(data)
    entry = {"name": name, "file": name + ".png", "width": cv.w, "height": cv.h}
    if "nine_slice" in info:
        entry["nine_slice"] = info["nine_slice"]
    if "content" in info:
        entry["content"] = info["content"]
    if "offset" in info:
        entry["offset"] = info["offset"]
    return entry, len(data)


def main(argv):
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--out", default=os.path.join(here, "..", "content", "art"))
    parser.add_argument("--only", nargs="*", help="image names to draw (default: all; art.json is then not written)")
    parser.add_argument("--jobs", type=int, default=os.cpu_count() or 1)
    args = parser.parse_args(argv)
    os.makedirs(args.out, exist_ok=True)
    names = [n for n, _ in ART if not args.only or n in args.only]
    jobs = [(n, args.out) for n in names]
    if args.jobs > 1 and len(jobs) > 1:
        import concurrent.futures
        with concurrent.futures.ProcessPoolExecutor(max_workers=args.jobs) as ex:
            results = list(ex.map(render_one, jobs))
    else:
        results = [render_one(j) for j in jobs]
    total = 0
    for entry, size in results:
        total += size
        print("%-20s %4d x %-4d %8d bytes" % (entry["name"], entry["width"], entry["height"], size))
    print("total %d bytes" % total)
    if not args.only:
        doc = {
            "reference_canvas": {"width": 1080, "height": 1920},
            "images": [e for e, _ in results],
        }
        with open(os.path.join(args.out, "art.json"), "w") as fh:
            json.dump(doc, fh, indent=2)
            fh.write("\n")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
