#!/usr/bin/env python3
"""Draws the player's placeholder and control images into resources/ (1x and @2x).

Only the standard library: shapes are signed distance functions, so edges get one pixel of
anti-aliasing without supersampling, and PNGs are written with zlib + struct.
Run again after changing a drawing: ./scripts/draw-resource-images.py
"""

import math
import os
import struct
import zlib

RESOURCES = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "resources")


# --- distance functions (negative inside), in points -------------------------------------------------

def circle(cx, cy, r):
    return lambda x, y: math.hypot(x - cx, y - cy) - r


def ellipse(cx, cy, rx, ry, angle):
    # Approximate distance: good enough for a one-pixel edge on small tilts.
    c, s = math.cos(angle), math.sin(angle)
    k = min(rx, ry)

    def d(x, y):
        px, py = x - cx, y - cy
        u, v = (px * c + py * s) / rx, (-px * s + py * c) / ry
        return (math.hypot(u, v) - 1.0) * k

    return d


def rounded_box(x0, y0, x1, y1, r):
    cx, cy, hx, hy = (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2 - r, (y1 - y0) / 2 - r

    def d(x, y):
        qx, qy = abs(x - cx) - hx, abs(y - cy) - hy
        return math.hypot(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r

    return d


def polygon(points):
    n = len(points)

    def d(x, y):
        best, inside = float("inf"), False
        for i in range(n):
            (ax, ay), (bx, by) = points[i], points[(i + 1) % n]
            ex, ey, wx, wy = bx - ax, by - ay, x - ax, y - ay
            t = max(0.0, min(1.0, (wx * ex + wy * ey) / (ex * ex + ey * ey)))
            best = min(best, math.hypot(wx - ex * t, wy - ey * t))
            if (ay > y) != (by > y) and x < ax + (y - ay) * ex / ey:
                inside = not inside
        return -best if inside else best

    return d


def ring(cx, cy, r, width):
    return lambda x, y: abs(math.hypot(x - cx, y - cy) - r) - width / 2


def arc(cx, cy, r, width, start, end):
    """A ring segment between two angles (radians, y pointing down) with round caps."""
    caps = [(cx + r * math.cos(a), cy + r * math.sin(a)) for a in (start, end)]

    def d(x, y):
        a = math.atan2(y - cy, x - cx)
        if start <= a <= end:
            return abs(math.hypot(x - cx, y - cy) - r) - width / 2
        return min(math.hypot(x - px, y - py) for px, py in caps) - width / 2

    return d


def union(*shapes):
    return lambda x, y: min(s(x, y) for s in shapes)


def subtract(shape, hole):
    return lambda x, y: max(shape(x, y), -hole(x, y))


# --- painting ----------------------------------------------------------------------------------------

def solid(rgba):
    return lambda x, y: rgba


def vertical(top, bottom, height):
    def paint(x, y):
        t = min(max(y / height, 0.0), 1.0)
        return tuple(a + (b - a) * t for a, b in zip(top, bottom))

    return paint


def render(size, scale, layers):
    """layers: (shape, paint) pairs drawn in order with source-over; shape None fills everything."""
    width, height = round(size[0] * scale), round(size[1] * scale)
    rows = []
    for py in range(height):
        row = bytearray()
        for px in range(width):
            x, y = (px + 0.5) / scale, (py + 0.5) / scale
            r = g = b = a = 0.0
            for shape, paint in layers:
                coverage = 1.0 if shape is None else min(max(0.5 - shape(x, y) * scale, 0.0), 1.0)
                if coverage <= 0.0:
                    continue
                sr, sg, sb, sa = paint(x, y)
                sa *= coverage
                out = sa + a * (1 - sa)
                if out > 0:
                    r = (sr * sa + r * a * (1 - sa)) / out
                    g = (sg * sa + g * a * (1 - sa)) / out
                    b = (sb * sa + b * a * (1 - sa)) / out
                a = out
            row += bytes(round(min(max(c, 0.0), 1.0) * 255) for c in (r, g, b, a))
        rows.append(bytes(row))
    return width, height, rows


def write_png(path, width, height, rows):
    raw = bytearray()
    for row in rows:
        # Filter "sub": flat areas and vertical gradients compress to almost nothing.
        filtered = bytearray(row[:4])
        filtered += bytes((row[i] - row[i - 4]) & 0xFF for i in range(4, len(row)))
        raw += b"\x01" + filtered

    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                + chunk(b"IEND", b""))


# --- the images --------------------------------------------------------------------------------------

WHITE = (1.0, 1.0, 1.0, 1.0)
ACCENT = (0.20, 0.72, 0.86, 1.0)


def album_art():
    # A note on a dark gradient: shown while no album art is known.
    s = 300.0
    note = union(
        ellipse(110, 212, 30, 22, -0.35),
        ellipse(206, 190, 30, 22, -0.35),
        rounded_box(128, 82, 142, 210, 3),
        rounded_box(224, 60, 238, 188, 3),
        polygon([(128, 82), (238, 60), (238, 100), (128, 122)]),
    )
    return (s, s), [
        (None, vertical((0.17, 0.19, 0.24, 1.0), (0.07, 0.08, 0.10, 1.0), s)),
        (ring(150, 150, 128, 2), solid((1.0, 1.0, 1.0, 0.10))),
        (note, solid((1.0, 1.0, 1.0, 0.85))),
    ]


def station_image():
    # A broadcast mast with radio waves: the default station logo.
    s = 110.0
    waves = [arc(55, 44, r, 5, a, b) for r in (16, 28) for a, b in ((-2.5, -1.9), (-1.24, -0.64))]
    mast = union(polygon([(55, 48), (72, 94), (38, 94)]), circle(55, 44, 7))
    return (s, s), [
        (rounded_box(0, 0, s, s, 18), vertical((0.22, 0.25, 0.31, 1.0), (0.10, 0.11, 0.14, 1.0), s)),
        (subtract(mast, polygon([(55, 62), (63, 88), (47, 88)])), solid(ACCENT)),
        (union(*waves), solid(ACCENT)),
    ]


def slider_ball():
    s = 22.0
    return (s, s), [
        (circle(11, 11.6, 10), solid((0.0, 0.0, 0.0, 0.25))),
        (circle(11, 11, 9.5), solid(WHITE)),
        (circle(11, 11, 3.5), solid(ACCENT)),
    ]


def now_playing_button():
    s = 44.0
    return (s, s), [
        (ring(22, 22, 19, 2.5), solid(WHITE)),
        (polygon([(17, 13), (32, 22), (17, 31)]), solid(WHITE)),
    ]


BAR_HEIGHTS = [
    (0.45, 0.80, 0.30, 0.65),
    (0.80, 0.40, 0.70, 0.35),
    (0.30, 0.65, 0.95, 0.55),
    (0.60, 0.25, 0.50, 0.90),
]


def now_playing_bars(heights):
    # Four equaliser bars standing on the bottom edge.
    s = 22.0
    bars = [rounded_box(2 + i * 5, s - 2 - h * (s - 4), 5.5 + i * 5, s - 2, 1) for i, h in enumerate(heights)]
    return (s, s), [(union(*bars), solid(WHITE))]


def images():
    yield "albumArt", album_art()
    yield "stationImage", station_image()
    yield "slider-ball", slider_ball()
    yield "btn-nowPlaying", now_playing_button()
    yield "NowPlayingBars", now_playing_bars(BAR_HEIGHTS[0])
    for index, heights in enumerate(BAR_HEIGHTS):
        yield "NowPlayingBars-%d" % index, now_playing_bars(heights)


def main():
    os.makedirs(RESOURCES, exist_ok=True)
    for name, (size, layers) in images():
        for scale, suffix in ((1, ""), (2, "@2x")):
            width, height, rows = render(size, scale, layers)
            write_png(os.path.join(RESOURCES, name + suffix + ".png"), width, height, rows)


if __name__ == "__main__":
    main()
