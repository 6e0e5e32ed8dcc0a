#!/usr/bin/env python3
"""Writes the menus' and the battle screen's pictures under content/resources/Textures/UI/.

Glyphs (weapons, marks, buttons) are white on transparent with a soft dark drop shadow baked in, so
an Image tints them with its colour and they still read on a light button. Panel and ButtonFace are
white rounded rectangles with a bevel, for tinting. The control-scheme pictures are drawn in colour.
Shapes are signed-distance functions sampled 4x4 per pixel along their edges, so the files are the
same on every run.

    scripts/make_icons.py [content folder]
    scripts/make_icons.py --previews [content folder]

--previews retakes the world previews (480x270) and the promotional picture that sharing hands on
(1024x500) from the built game instead: the first level of each world is run for 40 frames in a
window under xvfb, as in

    xvfb-run -a -s "-screen 0 1280x720x24" build/src/grombolt --scene Desert1 --window 480x300 \\
        --frames 40 --screenshot /tmp/Desert1.png --data /tmp/previewdata

and the band the battle's top bar covers is cut off the top of the last frame.
"""

import math
import multiprocessing
import struct
import subprocess
import sys
import tempfile
import zlib
from pathlib import Path

sys.path.insert(0, str(Path(__file__).resolve().parent))
from make_textures import smoothstep, write_png  # noqa: E402

GLYPH_SIZE = 128
PANEL_SIZE = 256
SCHEME_SIZE = (512, 288)
PREVIEW_SIZE = (480, 270)
# The window is taller than the preview by the top bar's band, which is cut away.
PREVIEW_TOP_BAR = 30
PROMO_SIZE = (1024, 500)
PROMO_LEVEL = "Lava1"
PROMO_FRAMES = 240  # once the level's title has gone
PROMO_TOP_BAR = 80  # the top bar is as tall as the window is wide
PREVIEW_LEVELS = {"Desert": "Desert1", "Lava": "Lava1", "Snow": "Snow1", "Factory": "Factory1",
                  "Grass": "Grass1", "Island": "Island1", "Pier": "Pier1"}
# A pixel further than this from an edge is wholly in or out; nearer ones are supersampled.
EDGE_BAND = 0.75
SAMPLES = 4
SHADOW_OFFSET = (2, 4)
SHADOW_BLUR = 3
SHADOW_ALPHA = 0.55

# ---------------------------------------------------------------------------------------------
# Signed distances. Glyph coordinates run from -1 to 1 across the picture, y up.


def length(x, y):
    return math.sqrt(x * x + y * y)


def circle(p, cx, cy, r):
    return length(p[0] - cx, p[1] - cy) - r


def box(p, cx, cy, hw, hh, r=0.0):
    qx = abs(p[0] - cx) - hw + r
    qy = abs(p[1] - cy) - hh + r
    return length(max(qx, 0.0), max(qy, 0.0)) + min(max(qx, qy), 0.0) - r


def segment(p, ax, ay, bx, by, r):
    px, py = p[0] - ax, p[1] - ay
    dx, dy = bx - ax, by - ay
    t = max(0.0, min(1.0, (px * dx + py * dy) / (dx * dx + dy * dy)))
    return length(px - dx * t, py - dy * t) - r


def polyline(p, points, r):
    return min(segment(p, *points[i], *points[i + 1], r) for i in range(len(points) - 1))


def tapered(p, ax, ay, bx, by, ra, rb):
    """A stroke from a (radius ra) to b (radius rb)."""
    dx, dy = bx - ax, by - ay
    h = length(dx, dy)
    ux, uy = dx / h, dy / h
    px, py = p[0] - ax, p[1] - ay
    along = px * ux + py * uy
    across = abs(-px * uy + py * ux)
    b = (ra - rb) / h
    a = math.sqrt(1.0 - b * b)
    k = -b * across + a * along
    if k < 0.0:
        return length(across, along) - ra
    if k > a * h:
        return length(across, along - h) - rb
    return a * across + b * along - ra


def ring(p, cx, cy, r, width):
    return abs(circle(p, cx, cy, r)) - width / 2


def arc(p, cx, cy, r, width, start, end):
    """A ring from angle `start` to `end` (degrees, counter-clockwise) with round ends."""
    angle = math.degrees(math.atan2(p[1] - cy, p[0] - cx))
    if (angle - start) % 360 <= (end - start) % 360:
        return ring(p, cx, cy, r, width)
    ends = [(cx + r * math.cos(math.radians(a)), cy + r * math.sin(math.radians(a))) for a in (start, end)]
    return min(length(p[0] - x, p[1] - y) for x, y in ends) - width / 2


def polygon(p, points):
    x, y = p
    d = (x - points[0][0]) ** 2 + (y - points[0][1]) ** 2
    inside = False
    j = len(points) - 1
    for i in range(len(points)):
        (xi, yi), (xj, yj) = points[i], points[j]
        ex, ey = xj - xi, yj - yi
        wx, wy = x - xi, y - yi
        t = max(0.0, min(1.0, (wx * ex + wy * ey) / max(ex * ex + ey * ey, 1e-12)))
        d = min(d, (wx - ex * t) ** 2 + (wy - ey * t) ** 2)
        if (yi > y) != (yj > y) and x < xi + (y - yi) * ex / ey:
            inside = not inside
        j = i
    return -math.sqrt(d) if inside else math.sqrt(d)


def ellipse(p, cx, cy, rx, ry):
    """Never more than the true distance, which is all the edge test needs."""
    k = min(rx, ry)
    return (length((p[0] - cx) / rx, (p[1] - cy) / ry) - 1.0) * k


def union(*ds):
    return min(ds)


def cut(d, *holes):
    return max(d, *(-h for h in holes))


def outline(d, width):
    """The band of `width` just inside the shape of distance d."""
    return max(d, -(d + width))


def rotated(p, cx, cy, degrees):
    """p turned by -degrees about (cx, cy): draws a shape turned by +degrees."""
    c, s = math.cos(math.radians(degrees)), math.sin(math.radians(degrees))
    x, y = p[0] - cx, p[1] - cy
    return (cx + x * c + y * s, cy - x * s + y * c)


def star_points(r_outer, r_inner, cx=0.0, cy=0.0):
    points = []
    for i in range(10):
        r = r_outer if i % 2 == 0 else r_inner
        a = math.radians(90 + 36 * i)
        points.append((cx + r * math.cos(a), cy + r * math.sin(a)))
    return points


def shell(p, x, y, degrees, size):
    """A round with a pointed nose, centred on (x, y), nose towards `degrees`."""
    q = rotated(p, x, y, degrees)
    lx, ly = q[0] - x, q[1] - y
    body = box((lx, ly), -0.2 * size, 0.0, 0.5 * size, 0.3 * size, 0.06 * size)
    nose = max(circle((lx, ly), 0.1 * size, -0.3 * size, 0.6 * size),
               circle((lx, ly), 0.1 * size, 0.3 * size, 0.6 * size), -lx + 0.1 * size)
    return union(body, nose)


def tank(p, x, y, s, facing=1):
    """A tank seen from the side: tracks, hull, turret and gun."""
    lx, ly = (p[0] - x) * facing / s, (p[1] - y) / s
    q = (lx, ly)
    tracks = box(q, 0.0, -0.32, 0.62, 0.16, 0.16)
    wheels = min(circle(q, wx, -0.32, 0.07) for wx in (-0.4, -0.13, 0.13, 0.4))
    hull = polygon(q, [(-0.6, -0.14), (0.6, -0.14), (0.5, 0.08), (-0.52, 0.08)])
    turret = union(box(q, -0.05, 0.18, 0.27, 0.14, 0.1), box(q, -0.05, 0.1, 0.31, 0.05, 0.02))
    gun = box(q, 0.45, 0.2, 0.3, 0.045, 0.02)
    body = union(cut(tracks, wheels), hull, turret, gun)
    # A thin gap keeps the tracks apart from the hull.
    gap = box(q, 0.0, -0.16, 0.7, 0.025)
    return cut(body, gap) * s


def speaker(p):
    return union(box(p, -0.5, 0.0, 0.16, 0.2, 0.04),
                 polygon(p, [(-0.42, 0.2), (-0.05, 0.55), (-0.05, -0.55), (-0.42, -0.2)]))


def note(p):
    heads = union(ellipse(rotated(p, -0.35, -0.45, -20), -0.35, -0.45, 0.2, 0.14),
                  ellipse(rotated(p, 0.42, -0.3, -20), 0.42, -0.3, 0.2, 0.14))
    stems = union(box(p, -0.17, 0.05, 0.05, 0.5), box(p, 0.6, 0.2, 0.05, 0.5))
    beam = polygon(p, [(-0.22, 0.55), (0.65, 0.72), (0.65, 0.5), (-0.22, 0.33)])
    return union(heads, stems, beam)


def gear(p, teeth=8, r_body=0.6, r_tooth=0.82, r_hole=0.26):
    points = []
    for i in range(teeth):
        base = 2 * math.pi * i / teeth
        step = 2 * math.pi / teeth
        for frac, r in ((-0.32, r_body), (-0.18, r_tooth), (0.18, r_tooth), (0.32, r_body)):
            a = base + frac * step
            points.append((r * math.cos(a), r * math.sin(a)))
    return cut(polygon(p, points) - 0.03, circle(p, 0, 0, r_hole))


def heart_points(steps=72):
    points = []
    for i in range(steps):
        t = 2 * math.pi * i / steps
        x = 16 * math.sin(t) ** 3
        y = 13 * math.cos(t) - 5 * math.cos(2 * t) - 2 * math.cos(3 * t) - math.cos(4 * t)
        points.append((x / 18.5, y / 18.5 + 0.1))
    return points


HEART = heart_points()
STAR = star_points(0.92, 0.4, 0.0, -0.05)


def shield_points():
    points = [(0.0, 0.9)]
    for i in range(17):
        t = i / 16
        # From the right shoulder down a curve to the point, then up the left side.
        points.append((0.74 * math.cos(t * math.pi / 2) ** 0.6, 0.76 - 1.66 * t))
    for x, y in reversed(points[1:-1]):
        points.append((-x, y))
    return points


SHIELD = shield_points()

# ---------------------------------------------------------------------------------------------
# The glyphs: each maps a point to its signed distance.


def one_bounce(p):
    path = polyline(p, [(-0.82, 0.6), (-0.2, -0.52), (0.22, 0.1)], 0.07)
    floor = box(p, -0.2, -0.74, 0.6, 0.05, 0.05)
    return union(cut(path, circle(p, 0.48, 0.42, 0.38)), circle(p, 0.48, 0.42, 0.28), floor)


def triple(p):
    # Three rounds leaving one gun, each with a short trail behind it.
    parts = []
    for a in (55, 90, 125):
        c, s = math.cos(math.radians(a)), math.sin(math.radians(a))
        parts.append(shell(p, 0.95 * c, 0.95 * s - 0.7, a, 0.56))
        parts.append(tapered(p, 0.28 * c, 0.28 * s - 0.7, 0.62 * c, 0.62 * s - 0.7, 0.025, 0.06))
    return union(*parts)


def curve(p):
    def height(x):
        return 0.62 - 1.5 * (x + 0.05) ** 2

    dots = min(circle(p, x, height(x), 0.07 + 0.025 * i) for i, x in enumerate((-0.88, -0.64, -0.4, -0.16)))
    target = union(outline(ellipse(p, 0.52, -0.78, 0.4, 0.15), 0.09), ellipse(p, 0.52, -0.78, 0.12, 0.04))
    return union(dots, shell(p, 0.45, height(0.45) - 0.02, -60, 0.6), target)


def fire_ball(p):
    flames = union(tapered(p, 0.2, -0.22, -0.78, 0.72, 0.34, 0.04),
                   tapered(p, 0.2, -0.22, -0.3, 0.88, 0.3, 0.04),
                   tapered(p, 0.2, -0.22, -0.88, 0.2, 0.3, 0.04))
    ball = circle(p, 0.22, -0.25, 0.44)
    spark = arc(p, 0.22, -0.25, 0.27, 0.08, 200, 290)
    return cut(union(flames, ball), spark)


def power(p):
    q = rotated(p, 0, 0, 35)
    bolt = polygon(q, [(-0.8, 0.1), (0.42, 0.1), (0.42, 0.22), (0.92, 0.0), (0.42, -0.22), (0.42, -0.1),
                       (-0.8, -0.1)])
    fins = polygon(q, [(-0.82, 0.1), (-0.5, 0.1), (-0.62, 0.3), (-0.9, 0.3)])
    fins = union(fins, polygon(q, [(-0.82, -0.1), (-0.5, -0.1), (-0.62, -0.3), (-0.9, -0.3)]))
    streaks = union(segment(q, -0.55, 0.48, 0.05, 0.48, 0.05), segment(q, -0.55, -0.48, 0.05, -0.48, 0.05))
    return union(bolt - 0.01, fins - 0.01, streaks)


def machine_gun(p):
    rounds = min(shell(p, x, 0.1, 90, 0.56) for x in (-0.6, -0.2, 0.2, 0.6))
    # A groove near each round's base marks it as a cartridge.
    groove = box(p, 0.0, -0.28, 0.9, 0.025)
    belt = box(p, 0.0, -0.62, 0.86, 0.11, 0.05)
    return union(cut(rounds, groove), belt)


def frisbee(p):
    disc = ellipse(p, 0.0, -0.05, 0.72, 0.34)
    rim = ellipse(p, 0.0, 0.0, 0.48, 0.2)
    body = cut(disc, cut(rim, ellipse(p, 0.0, 0.0, 0.4, 0.14)))
    swirl = union(arc(p, 0, -0.05, 0.88, 0.07, 25, 80), arc(p, 0, -0.05, 0.88, 0.07, 205, 260))
    return union(body, cut(swirl, disc - 0.08))


def star(p):
    return polygon(p, STAR) - 0.03


def star_empty(p):
    return outline(star(p), 0.14)


def lock(p):
    shackle = union(arc(p, 0.0, 0.22, 0.36, 0.16, 0, 180), box(p, -0.36, 0.12, 0.08, 0.12),
                    box(p, 0.36, 0.12, 0.08, 0.12))
    body = box(p, 0.0, -0.35, 0.62, 0.47, 0.12)
    keyhole = union(circle(p, 0.0, -0.26, 0.12), polygon(p, [(-0.06, -0.3), (0.06, -0.3), (0.1, -0.6),
                                                            (-0.1, -0.6)]))
    return union(shackle, cut(body, keyhole))


def heart(p):
    return polygon(p, HEART)


def boost(p):
    x_mark = union(segment(p, -0.48, 0.3, -0.12, -0.2, 0.07), segment(p, -0.48, -0.2, -0.12, 0.3, 0.07))
    two = union(arc(p, 0.27, 0.26, 0.17, 0.14, -35, 165),
                segment(p, 0.41, 0.16, 0.08, -0.22, 0.07), segment(p, 0.08, -0.22, 0.46, -0.22, 0.07))
    return cut(polygon(p, SHIELD), x_mark, two)


def resurrection(p):
    plus = union(box(p, 0, 0, 0.14, 0.46, 0.04), box(p, 0, 0, 0.46, 0.14, 0.04))
    return union(ring(p, 0, 0, 0.8, 0.14), plus)


def crosshair(p, x, y, r):
    ticks = union(box(p, x, y + r, 0.05, 0.22, 0.03), box(p, x, y - r, 0.05, 0.22, 0.03),
                  box(p, x + r, y, 0.22, 0.05, 0.03), box(p, x - r, y, 0.22, 0.05, 0.03))
    return union(ring(p, x, y, r, 0.1), ticks, circle(p, x, y, 0.06))


def enemy(p):
    aim = crosshair(p, 0.25, 0.15, 0.48)
    return union(cut(tank(p, -0.1, -0.2, 1.2), aim - 0.08), aim)


def trophy(p):
    cup = union(max(circle(p, 0, 0.42, 0.6), p[1] - 0.8), box(p, 0, 0.65, 0.6, 0.15))
    cup = max(cup, p[1] - 0.8)
    handles = union(arc(p, -0.6, 0.45, 0.22, 0.1, 90, 270), arc(p, 0.6, 0.45, 0.22, 0.1, -90, 90))
    stem = polygon(p, [(-0.1, -0.2), (0.1, -0.2), (0.16, -0.55), (-0.16, -0.55)])
    base = box(p, 0, -0.68, 0.42, 0.13, 0.05)
    return union(cup, handles, stem, base)


def video(p):
    screen = box(p, 0, 0.0, 0.86, 0.64, 0.18)
    play = polygon(p, [(-0.2, 0.34), (0.38, 0.0), (-0.2, -0.34)]) - 0.04
    return cut(screen, play)


def coop(p):
    back = tank(p, 0.25, 0.2, 0.95, -1)
    front = tank(p, -0.22, -0.38, 0.95, 1)
    return union(cut(back, front - 0.08), front)


def pause(p):
    return union(box(p, -0.3, 0, 0.16, 0.62, 0.07), box(p, 0.3, 0, 0.16, 0.62, 0.07))


def play(p):
    return polygon(p, [(-0.42, 0.64), (0.66, 0.0), (-0.42, -0.64)]) - 0.08


def home(p):
    roof = polyline(p, [(-0.78, 0.0), (0.0, 0.74), (0.78, 0.0)], 0.1)
    house = cut(box(p, 0, -0.32, 0.52, 0.44, 0.04), box(p, 0, -0.5, 0.14, 0.27, 0.05))
    chimney = box(p, 0.44, 0.5, 0.08, 0.2)
    return union(roof, house, cut(chimney, -(p[1] - 0.3)))


def arrow_head(p, x, y, degrees, size):
    q = rotated(p, x, y, degrees)
    return polygon(q, [(x + size, y), (x - size * 0.6, y + size), (x - size * 0.6, y - size)]) - 0.02


def replay(p):
    # The arc runs clockwise from the top right round to the top, where the head points onwards.
    radius, end = 0.55, 100.0
    x, y = radius * math.cos(math.radians(end)), radius * math.sin(math.radians(end))
    return union(arc(p, 0, 0, radius, 0.17, end, 30), arrow_head(p, x + 0.1, y - 0.01, end - 90, 0.33))


def next_icon(p):
    return union(polyline(p, [(-0.55, 0.55), (-0.05, 0.0), (-0.55, -0.55)], 0.13),
                 polyline(p, [(0.05, 0.55), (0.55, 0.0), (0.05, -0.55)], 0.13))


def settings(p):
    return gear(p)


def sound_on(p):
    return union(speaker(p), arc(p, -0.1, 0, 0.35, 0.11, -48, 48), arc(p, -0.1, 0, 0.62, 0.11, -50, 50))


def sound_off(p):
    cross = union(segment(p, 0.2, 0.27, 0.72, -0.27, 0.09), segment(p, 0.2, -0.27, 0.72, 0.27, 0.09))
    return union(speaker(p), cross)


def music_on(p):
    return note(p)


def music_off(p):
    slash = segment(p, -0.72, 0.72, 0.72, -0.72, 0.08)
    return union(cut(note(p), slash - 0.09), slash)


def arrow_left(p):
    return polyline(p, [(0.25, 0.6), (-0.35, 0.0), (0.25, -0.6)], 0.16)


def arrow_right(p):
    return arrow_left((-p[0], p[1]))


def back(p):
    bend = union(segment(p, -0.35, 0.32, 0.2, 0.32, 0.11), arc(p, 0.2, -0.05, 0.37, 0.22, -90, 90),
                 segment(p, 0.2, -0.42, -0.45, -0.42, 0.11))
    return union(bend, arrow_head(p, -0.45, 0.32, 180, 0.32))


def close(p):
    return union(segment(p, -0.5, 0.5, 0.5, -0.5, 0.14), segment(p, -0.5, -0.5, 0.5, 0.5, 0.14))


GLYPHS = {
    "WeaponOneBounce": one_bounce, "WeaponTriple": triple, "WeaponCurve": curve, "WeaponFireBall": fire_ball,
    "WeaponPower": power, "WeaponMachineGun": machine_gun, "WeaponFrisbee": frisbee,
    "Star": star, "StarEmpty": star_empty, "Lock": lock, "Heart": heart, "Boost": boost,
    "Resurrection": resurrection, "Enemy": enemy, "Trophy": trophy, "Video": video, "Coop": coop,
    "Pause": pause, "Play": play, "Home": home, "Replay": replay, "Next": next_icon, "Settings": settings,
    "SoundOn": sound_on, "SoundOff": sound_off, "MusicOn": music_on, "MusicOff": music_off,
    "ArrowLeft": arrow_left, "ArrowRight": arrow_right, "Back": back, "Close": close,
}

# ---------------------------------------------------------------------------------------------
# Sampling and compositing.


def coverage(distance, x, y, to_point, scale):
    """How much of the pixel (x, y) lies inside: 0 or 1 away from edges, 4x4 samples near them."""
    d = distance(to_point(x + 0.5, y + 0.5)) * scale
    if d > EDGE_BAND:
        return 0.0
    if d < -EDGE_BAND:
        return 1.0
    inside = 0
    for sy in range(SAMPLES):
        for sx in range(SAMPLES):
            if distance(to_point(x + (sx + 0.5) / SAMPLES, y + (sy + 0.5) / SAMPLES)) < 0:
                inside += 1
    return inside / (SAMPLES * SAMPLES)


def mask(distance, width, height, scale, cx=None, cy=None):
    """Coverage of each pixel; `scale` pixels make one unit of the shape's coordinates."""
    cx = width / 2 if cx is None else cx
    cy = height / 2 if cy is None else cy

    def to_point(x, y):
        return ((x - cx) / scale, (cy - y) / scale)

    return [[coverage(distance, x, y, to_point, scale) for x in range(width)] for y in range(height)]


def box_blur(values, radius):
    def blur_rows(rows):
        out = []
        for row in rows:
            n = len(row)
            prefix = [0.0]
            for v in row:
                prefix.append(prefix[-1] + v)
            out.append([(prefix[min(n, i + radius + 1)] - prefix[max(0, i - radius)]) / (2 * radius + 1)
                        for i in range(n)])
        return out

    def transpose(rows):
        return [list(col) for col in zip(*rows)]

    for _ in range(2):
        values = transpose(blur_rows(transpose(blur_rows(values))))
    return values


def shifted(values, dx, dy):
    h, w = len(values), len(values[0])
    return [[values[y - dy][x - dx] if 0 <= y - dy < h and 0 <= x - dx < w else 0.0 for x in range(w)]
            for y in range(h)]


def glyph(distance):
    size = GLYPH_SIZE
    # The art spans 0.86 of the half-width, leaving room for the shadow.
    shape = mask(distance, size, size, size / 2 * 0.86)
    shadow = box_blur(shifted(shape, *SHADOW_OFFSET), SHADOW_BLUR)
    pixels = []
    for y in range(size):
        row = []
        for x in range(size):
            a = shape[y][x]
            s = shadow[y][x] * SHADOW_ALPHA * (1 - a)
            alpha = a + s
            grey = 255 * a / alpha if alpha > 0 else 0
            row.append((grey, grey, grey, 255 * alpha))
        pixels.append(row)
    return size, size, pixels


class Canvas:
    """Straight-alpha RGBA floats in [0, 1]; shapes are laid on in order."""

    def __init__(self, width, height, scale):
        self.width, self.height, self.scale = width, height, scale
        self.pixels = [[[0.0, 0.0, 0.0, 0.0] for _ in range(width)] for _ in range(height)]

    def to_point(self, x, y):
        return ((x - self.width / 2) / self.scale, (self.height / 2 - y) / self.scale)

    def paint(self, distance, colour, bounds=None):
        """Lays `colour` (r, g, b, a) over the shape. `bounds` (x0, y0, x1, y1) in pixels limits the work."""
        x0, y0, x1, y1 = bounds or (0, 0, self.width, self.height)
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                a = coverage(distance, x, y, self.to_point, self.scale) * colour[3]
                if a > 0:
                    self.lay(self.pixels[y][x], colour, a)

    def shade(self, distance, colour_at, bounds=None):
        """Like paint, with a colour that depends on the point."""
        x0, y0, x1, y1 = bounds or (0, 0, self.width, self.height)
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                cover = coverage(distance, x, y, self.to_point, self.scale)
                if cover > 0:
                    colour = colour_at(self.to_point(x + 0.5, y + 0.5))
                    self.lay(self.pixels[y][x], colour, cover * colour[3])

    @staticmethod
    def lay(pixel, colour, a):
        below = pixel[3] * (1 - a)
        alpha = a + below
        for i in range(3):
            pixel[i] = (colour[i] * a + pixel[i] * below) / alpha
        pixel[3] = alpha

    def rgba8(self):
        return [[(r * 255, g * 255, b * 255, a * 255) for r, g, b, a in row] for row in self.pixels]


def face(bevel, highlight, shade, lip):
    """A white rounded square filling the picture, lit from above: a tint makes a raised face."""
    size = PANEL_SIZE
    canvas = Canvas(size, size, size / 2)
    half, radius = 0.98, 0.4  # radius 0.4 of the half-width: 20% of the side

    def distance(p):
        return box(p, 0, 0, half, half, radius)

    def colour_at(p):
        inner = -distance(p)
        # The normal of the nearest edge, from the rounded-box geometry.
        qx = abs(p[0]) - (half - radius)
        qy = abs(p[1]) - (half - radius)
        nx, ny = (max(qx, 0.0), max(qy, 0.0)) if qx > 0 or qy > 0 else ((1.0, 0.0) if qx > qy else (0.0, 1.0))
        n = length(nx, ny) or 1.0
        up = math.copysign(ny / n, p[1])
        edge = 1 - smoothstep(inner / bevel)
        grey = 0.93 + edge * (highlight * max(up, 0) + shade * min(up, 0))
        # The bottom lip: a darker band along the lower edge gives the face its depth.
        grey -= lip * (1 - smoothstep((p[1] + half) / 0.14))
        return (grey, grey, grey, 1.0)

    canvas.shade(distance, colour_at)
    return size, size, canvas.rgba8()


def panel():
    return face(bevel=0.12, highlight=0.07, shade=0.12, lip=0.0)


def button_face():
    return face(bevel=0.2, highlight=0.07, shade=0.2, lip=0.16)


# ---------------------------------------------------------------------------------------------
# Control schemes: a phone lying on its side with the controls drawn on its screen.

BACKDROP_TOP = (0.17, 0.21, 0.3)
BACKDROP_BOTTOM = (0.08, 0.09, 0.14)
PHONE = (0.04, 0.04, 0.06, 1.0)
SCREEN_TOP = (0.72, 0.6, 0.42)
SCREEN_BOTTOM = (0.6, 0.47, 0.3)
STICK_RIM = (1.0, 1.0, 1.0, 0.85)
STICK_BASE = (0.05, 0.06, 0.1, 0.45)
ORANGE = (0.95, 0.55, 0.12, 1.0)
WHITE = (1.0, 1.0, 1.0, 1.0)
TANK_GREEN = (0.24, 0.42, 0.2, 1.0)
SHOT = (1.0, 0.86, 0.4, 1.0)
# The phone's screen in scheme coordinates (one unit is half the picture's height).
SCREEN = (1.45, 0.74)


def bounds_of(canvas, cx, cy, r):
    """Pixel bounds of a circle of radius r around (cx, cy) in scheme coordinates."""
    s = canvas.scale
    x, y = canvas.width / 2 + cx * s, canvas.height / 2 - cy * s
    return (int(x - r * s) - 2, int(y - r * s) - 2, int(x + r * s) + 3, int(y + r * s) + 3)


def phone(canvas):
    canvas.shade(lambda p: -1.0, lambda p: (*[b + (t - b) * (p[1] + 1) / 2 for t, b in zip(BACKDROP_TOP,
                                                                                            BACKDROP_BOTTOM)], 1.0))
    canvas.paint(lambda p: box(p, 0.02, -0.04, 1.62, 0.86, 0.18), (0, 0, 0, 0.45))
    canvas.paint(lambda p: box(p, 0, 0, 1.62, 0.86, 0.18), PHONE)
    canvas.shade(lambda p: box(p, 0, 0, *SCREEN, 0.06),
                 lambda p: (*[b + (t - b) * (p[1] / SCREEN[1] + 1) / 2 for t, b in zip(SCREEN_TOP, SCREEN_BOTTOM)],
                            1.0))
    # Faint floor tiles and a tank in the arena.
    canvas.paint(lambda p: cut(box(p, 0, 0, *SCREEN, 0.06),
                               min(abs((p[0] + 10) % 0.36 - 0.18), abs((p[1] + 10) % 0.36 - 0.18)) - 0.165),
                 (0.0, 0.0, 0.0, 0.08))
    canvas.paint(camera_dot, (0.3, 0.3, 0.34, 1.0))
    canvas.paint(lambda p: box(p, 0.02, -0.02, 0.16, 0.12, 0.04), (0, 0, 0, 0.3), bounds_of(canvas, 0, 0, 0.35))
    canvas.paint(lambda p: top_tank(p), TANK_GREEN, bounds_of(canvas, 0, 0, 0.5))


def camera_dot(p):
    """The camera dot on the phone's left edge."""
    return circle(p, -1.54, 0, 0.03)


def top_tank(p):
    q = rotated(p, 0, 0, 20)
    hull = box(q, 0, 0, 0.15, 0.11, 0.03)
    turret = circle(q, -0.01, 0, 0.07)
    gun = box(q, 0.13, 0, 0.13, 0.025)
    return union(hull, turret, gun)


def stick(canvas, cx, cy, colour=STICK_RIM):
    canvas.paint(lambda p: circle(p, cx, cy, 0.3), STICK_BASE, bounds_of(canvas, cx, cy, 0.4))
    canvas.paint(lambda p: ring(p, cx, cy, 0.3, 0.035), colour, bounds_of(canvas, cx, cy, 0.4))
    canvas.paint(lambda p: circle(p, cx + 0.06, cy + 0.05, 0.13), (0, 0, 0, 0.35), bounds_of(canvas, cx, cy, 0.4))
    canvas.paint(lambda p: circle(p, cx + 0.05, cy + 0.06, 0.12), colour[:3] + (1.0,), bounds_of(canvas, cx, cy, 0.4))


def fire_button(canvas, cx, cy, r, colour):
    canvas.paint(lambda p: circle(p, cx + 0.015, cy - 0.025, r), (0, 0, 0, 0.35), bounds_of(canvas, cx, cy, r + 0.1))
    canvas.paint(lambda p: circle(p, cx, cy, r), colour, bounds_of(canvas, cx, cy, r + 0.1))
    canvas.paint(lambda p: ring(p, cx, cy, r - 0.03, 0.02), (1, 1, 1, 0.5), bounds_of(canvas, cx, cy, r + 0.1))


def aim_mark(canvas, cx, cy, r):
    def distance(p):
        ticks = union(box(p, cx, cy + r * 0.62, 0.012, r * 0.2), box(p, cx, cy - r * 0.62, 0.012, r * 0.2),
                      box(p, cx + r * 0.62, cy, r * 0.2, 0.012), box(p, cx - r * 0.62, cy, r * 0.2, 0.012))
        return union(ring(p, cx, cy, r * 0.42, 0.025), ticks, circle(p, cx, cy, 0.02))
    canvas.paint(distance, WHITE, bounds_of(canvas, cx, cy, r))


def shots(canvas):
    """A row of rounds leaving the tank's gun: it fires on its own."""
    for i in range(3):
        x, y = (0.32 + 0.17 * i) * math.cos(math.radians(20)), (0.32 + 0.17 * i) * math.sin(math.radians(20))
        canvas.paint(lambda p, x=x, y=y: circle(p, x, y, 0.035), SHOT, bounds_of(canvas, x, y, 0.1))


def tap_area(canvas):
    x0, x1 = 0.1, SCREEN[0] - 0.06

    def area(p):
        return box(p, (x0 + x1) / 2, 0, (x1 - x0) / 2, SCREEN[1] - 0.06, 0.06)

    canvas.paint(area, (1, 1, 1, 0.12))
    def dashes(p):
        return max(outline(area(p), 0.025), abs((p[0] + p[1] + 10) % 0.12 - 0.06) - 0.035)

    canvas.paint(dashes, (1, 1, 1, 0.8))
    tx, ty = 0.95, -0.2
    for r, a in ((0.1, 1.0), (0.2, 0.6), (0.3, 0.35)):
        shape = (lambda p, r=r: circle(p, tx, ty, r)) if r == 0.1 else (lambda p, r=r: ring(p, tx, ty, r, 0.03))
        canvas.paint(shape, (1, 1, 1, a), bounds_of(canvas, tx, ty, 0.4))
    # The tank drives to where the finger taps: a dotted path from the tank to the tap.
    for i in range(1, 5):
        t = i / 5
        x, y = 0.12 + (tx - 0.12) * t, 0.05 + (ty - 0.05) * t
        canvas.paint(lambda p, x=x, y=y: circle(p, x, y, 0.025), (1, 1, 1, 0.7), bounds_of(canvas, x, y, 0.05))


def scheme(draw):
    width, height = SCHEME_SIZE
    canvas = Canvas(width, height, height / 2)
    phone(canvas)
    draw(canvas)
    return width, height, canvas.rgba8()


def pad_tap(canvas):
    stick(canvas, -1.05, -0.35)
    tap_area(canvas)


def two_pads_need_shoot(canvas):
    stick(canvas, -1.05, -0.35)
    stick(canvas, 1.05, -0.35)
    fire_button(canvas, 0.6, -0.5, 0.16, ORANGE)
    canvas.paint(lambda p: shell(p, 0.6, -0.5, 90, 0.16), WHITE, bounds_of(canvas, 0.6, -0.5, 0.2))


def two_pads_auto_shoot(canvas):
    stick(canvas, -1.05, -0.35)
    stick(canvas, 1.05, -0.35, (0.6, 1.0, 1.0, 0.9))
    shots(canvas)


def pad_shoot_auto_aim(canvas):
    stick(canvas, -1.05, -0.35)
    fire_button(canvas, 1.05, -0.35, 0.27, ORANGE)
    aim_mark(canvas, 1.05, -0.35, 0.27)


SCHEMES = {"ControlPadTap": pad_tap, "Control2PadsNeedShoot": two_pads_need_shoot,
           "Control2PadsAutoShoot": two_pads_auto_shoot, "ControlPadShootAutoAim": pad_shoot_auto_aim}


def render(job):
    name, folder = job
    if name in GLYPHS:
        picture = glyph(GLYPHS[name])
    elif name in SCHEMES:
        picture = scheme(SCHEMES[name])
    else:
        picture = {"Panel": panel, "ButtonFace": button_face}[name]()
    write_png(Path(folder) / f"{name}.png", *picture)
    return name


def read_png(path):
    """The rows of (r, g, b, a) of an 8-bit RGB or RGBA PNG, as the game's screenshots are."""
    data = path.read_bytes()
    pos, idat = 8, b""
    while pos < len(data):
        size, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + size]
        if kind == b"IHDR":
            width, height, depth, kind_of_colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or kind_of_colour not in (2, 6):
                raise ValueError(f"{path}: only 8-bit RGB or RGBA pictures are read")
        elif kind == b"IDAT":
            idat += body
        pos += 12 + size
    channels = 3 if kind_of_colour == 2 else 4
    raw, stride = zlib.decompress(idat), width * channels
    rows, previous = [], bytearray(stride)
    for y in range(height):
        start = y * (stride + 1)
        line = unfilter(raw[start], bytearray(raw[start + 1:start + 1 + stride]), previous, channels)
        opaque = (255,) if channels == 3 else ()
        rows.append([tuple(line[x:x + channels]) + opaque for x in range(0, stride, channels)])
        previous = line
    return rows


def unfilter(kind, line, previous, channels):
    for x in range(len(line)):
        left = line[x - channels] if x >= channels else 0
        up = previous[x]
        corner = previous[x - channels] if x >= channels else 0
        if kind == 1:
            line[x] = (line[x] + left) & 255
        elif kind == 2:
            line[x] = (line[x] + up) & 255
        elif kind == 3:
            line[x] = (line[x] + (left + up) // 2) & 255
        elif kind == 4:
            guess = left + up - corner
            near = min((abs(guess - left), 0, left), (abs(guess - up), 1, up), (abs(guess - corner), 2, corner))
            line[x] = (line[x] + near[2]) & 255
    return line


def take_previews(content, binary):
    folder = content / "resources/Textures/UI"
    for world, level in PREVIEW_LEVELS.items():
        shoot(binary, level, PREVIEW_SIZE, folder / f"Preview{world}.png")
    # The picture the share button hands on with its invitation.
    shoot(binary, PROMO_LEVEL, PROMO_SIZE, folder / "Promo_1024x500.png", PROMO_FRAMES, PROMO_TOP_BAR)


def shoot(binary, level, size, target, frames=40, top_bar=PREVIEW_TOP_BAR):
    width, height = size
    with tempfile.TemporaryDirectory() as data:
        shot = Path(data) / "shot.png"
        subprocess.run(["xvfb-run", "-a", "-s", "-screen 0 1280x720x24", str(binary), "--scene", level,
                        "--window", f"{width}x{height + top_bar}", "--frames", str(frames), "--screenshot",
                        str(shot), "--data", data], check=True, stdout=subprocess.DEVNULL)
        write_png(target, width, height, read_png(shot)[top_bar:])
    print(target.name)


def main(args):
    previews = "--previews" in args
    args = [a for a in args if a != "--previews"]
    root = Path(__file__).resolve().parent.parent
    content = Path(args[0]) if args else root / "content"
    if previews:
        take_previews(content, root / "build/src/grombolt")
        return
    folder = content / "resources/Textures/UI"
    names = list(GLYPHS) + list(SCHEMES) + ["Panel", "ButtonFace"]
    with multiprocessing.Pool(min(8, multiprocessing.cpu_count())) as pool:
        for name in pool.imap_unordered(render, [(n, str(folder)) for n in names]):
            print(f"{name}.png")


if __name__ == "__main__":
    main(sys.argv[1:])
