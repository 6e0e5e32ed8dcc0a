#!/usr/bin/env python3
"""Writes the arena's pictures under content/resources/Textures/: the per-world shadows of barrels
and robots, the tile faces, each world's floor and liquid, the water and the gate's stripes.

Everything is drawn from formulas and a fixed seed, so running it again gives the same files.
Detail pictures are grey and take their colour from the material that uses them.

    scripts/make_textures.py [content folder]
"""

import math
import random
import struct
import sys
import zlib
from pathlib import Path

# Each world's shadow tint: a deep shade of its floor, so shadows read as shade, not as dirt.
WORLD_SHADOWS = {
    "Desert": (70, 44, 20),
    "Lava": (40, 8, 4),
    "Snow": (46, 62, 96),
    "Factory": (22, 26, 34),
    "Grass": (18, 44, 14),
    "Island": (64, 52, 26),
    "Pier": (44, 28, 16),
}
SHADOW_SIZE = 64
SHADOW_ALPHA = 0.62
TILE_SIZE = 128
WATER_SIZE = 128
# A floor's picture spans 25 by 25 cells of the map: its marks are drawn large to read at that scale.
FLOOR_SIZE = 256


def write_png(path, width, height, pixels):
    """`pixels` are rows of (r, g, b, a) tuples, top row first."""
    raw = bytearray()
    for row in pixels:
        raw.append(0)
        for r, g, b, a in row:
            raw += bytes((clamp8(r), clamp8(g), clamp8(b), clamp8(a)))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0)
    path.parent.mkdir(parents=True, exist_ok=True)
    path.write_bytes(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(raw), 9))
                     + chunk(b"IEND", b""))


def clamp8(value):
    return max(0, min(255, int(round(value))))


def smoothstep(t):
    t = max(0.0, min(1.0, t))
    return t * t * (3 - 2 * t)


def picture(size, shade):
    """A square picture whose pixel at (u, v) in [0, 1) is shade(u, v)."""
    return [[shade((x + 0.5) / size, (y + 0.5) / size) for x in range(size)] for y in range(size)]


def value_noise(seed, cells):
    """Smooth noise in [0, 1] that wraps around every `cells` cells, so it tiles."""
    rng = random.Random(seed)
    grid = [[rng.random() for _ in range(cells)] for _ in range(cells)]

    def at(u, v):
        x, y = u * cells, v * cells
        x0, y0 = int(math.floor(x)), int(math.floor(y))
        fx, fy = smoothstep(x - x0), smoothstep(y - y0)
        a = grid[y0 % cells][x0 % cells]
        b = grid[y0 % cells][(x0 + 1) % cells]
        c = grid[(y0 + 1) % cells][x0 % cells]
        d = grid[(y0 + 1) % cells][(x0 + 1) % cells]
        return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy

    return at


def grey(level, alpha=255):
    return (level, level, level, alpha)


def edge_shade(u, v, width=0.06):
    """Darker towards the rim of a face, so every face of a block reads as a block."""
    distance = min(u, v, 1 - u, 1 - v)
    return 0.72 + 0.28 * smoothstep(distance / width)


# Shadows -----------------------------------------------------------------------------------------

def round_shadow(tint):
    def shade(u, v):
        r = math.hypot(u - 0.5, v - 0.5) / 0.5
        return (*tint, 255 * SHADOW_ALPHA * smoothstep((1 - r) / 0.55))

    return picture(SHADOW_SIZE, shade)


def tank_shadow(tint):
    """A rounded rectangle, soft at its rim: the footprint of a hull with its tracks."""
    def shade(u, v):
        dx = max(abs(u - 0.5) - 0.26, 0)
        dy = max(abs(v - 0.5) - 0.26, 0)
        outside = math.hypot(dx, dy) / 0.22
        return (*tint, 255 * SHADOW_ALPHA * smoothstep(1 - outside))

    return picture(SHADOW_SIZE, shade)


def tile_shadow():
    """Even shade with a hair of soft rim: shadows of neighbouring tiles meet without a seam."""
    def shade(u, v):
        distance = min(u, v, 1 - u, 1 - v)
        return (0, 0, 0, 255 * 0.42 * smoothstep(distance / 0.03))

    return picture(64, shade)


# Tile faces --------------------------------------------------------------------------------------

def stone_bricks():
    """Two courses of bricks a face, the joints offset, each brick a little different."""
    noise = value_noise(11, 16)
    rng = random.Random(12)
    tones = [0.86 + 0.14 * rng.random() for _ in range(8)]

    def shade(u, v):
        course = int(v * 2)
        shift = 0.25 if course % 2 else 0.0
        along = (u + shift) % 1.0
        brick = int(along * 2)
        joint = min(abs(v * 2 - round(v * 2)), abs(along * 2 - round(along * 2)))
        mortar = smoothstep(joint / 0.05)
        level = 200 * tones[course * 2 + brick] * (0.88 + 0.12 * noise(u, v))
        level = level * (0.55 + 0.45 * mortar) * edge_shade(u, v)
        return grey(level)

    return picture(TILE_SIZE, shade)


def riveted_slab():
    """A single slab with a raised frame and a rivet in each corner."""
    noise = value_noise(21, 8)

    def shade(u, v):
        distance = min(u, v, 1 - u, 1 - v)
        frame = 1.0 if distance < 0.12 else 0.82
        groove = 1 - 0.4 * (1 - smoothstep(abs(distance - 0.12) / 0.015))
        level = 205 * frame * groove * (0.9 + 0.1 * noise(u, v))
        for cx, cy in ((0.25, 0.25), (0.75, 0.25), (0.25, 0.75), (0.75, 0.75)):
            r = math.hypot(u - cx, v - cy)
            if r < 0.045:
                level = 235 - 500 * r
        return grey(level * edge_shade(u, v, 0.04))

    return picture(TILE_SIZE, shade)


def crate():
    """Planks inside a frame crossed by a brace: a wooden box that a shot can split."""
    noise = value_noise(31, 32)

    def shade(u, v):
        distance = min(u, v, 1 - u, 1 - v)
        grain = 0.9 + 0.1 * math.sin(70 * u + 2 * noise(u, v))
        if distance < 0.1:
            level = 225 * grain
        elif abs(u - v) < 0.07:
            level = 215 * grain
        else:
            plank = (u * 4) % 1.0
            gap = smoothstep(min(plank, 1 - plank) / 0.06)
            level = 180 * grain * (0.45 + 0.55 * gap)
        nail = min(math.hypot(u - cx, v - cy) for cx in (0.05, 0.95) for cy in (0.05, 0.95))
        if nail < 0.025:
            level = 90
        return grey(level * edge_shade(u, v, 0.03))

    return picture(TILE_SIZE, shade)


def cracked_block():
    """A pale block split by dark cracks that run from its corners to a broken middle."""
    noise = value_noise(41, 12)
    rng = random.Random(42)
    cracks = []
    for start in ((0.0, 0.0), (1.0, 0.1), (0.05, 1.0), (1.0, 0.95), (0.5, 0.0)):
        points = [start]
        x, y = start
        for step in range(6):
            x += (0.5 - x) * 0.3 + rng.uniform(-0.09, 0.09)
            y += (0.5 - y) * 0.3 + rng.uniform(-0.09, 0.09)
            points.append((x, y))
        cracks.append(points)

    def segment_distance(p, a, b):
        ax, ay = a
        bx, by = b
        px, py = p
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy)))
        return math.hypot(px - ax - t * dx, py - ay - t * dy)

    def shade(u, v):
        crack = min(segment_distance((u, v), a, b) for points in cracks for a, b in zip(points, points[1:]))
        line = smoothstep(crack / 0.018)
        level = 225 * (0.86 + 0.14 * noise(u, v)) * (0.25 + 0.75 * line)
        return grey(level * edge_shade(u, v))

    return picture(TILE_SIZE, shade)


# Scenery -----------------------------------------------------------------------------------------

def water():
    """Ripples that wrap on both axes, so cells of water join and drift without seams."""
    noise = value_noise(51, 8)
    fine = value_noise(52, 16)

    def shade(u, v):
        tau = 2 * math.pi
        ripple = math.sin(tau * (2 * u + v) + 3 * noise(u, v)) * math.sin(tau * (u - 3 * v) + 2 * fine(u, v))
        glint = 0.6 * smoothstep((ripple - 0.7) / 0.25)
        level = 0.8 + 0.12 * ripple
        return (40 * level + 200 * glint, 110 * level + 130 * glint, 190 * level + 60 * glint, 255)

    return picture(WATER_SIZE, shade)


# Floors: grey detail, each world's material gives the colour -----------------------------------

def sand_dunes():
    """Long wind ripples over soft dunes."""
    noise = value_noise(61, 6)
    fine = value_noise(62, 32)

    def shade(u, v):
        ripple = math.sin(2 * math.pi * (12 * v + 3 * noise(u, v)))
        return grey(200 + 22 * ripple * noise(u, v) + 20 * fine(u, v) + 14 * noise(v, u))

    return picture(FLOOR_SIZE, shade)


def basalt():
    """Dark cooled rock broken into plates by narrow cracks."""
    noise = value_noise(63, 10)
    rng = random.Random(64)
    seeds = [(rng.random(), rng.random()) for _ in range(26)]

    def shade(u, v):
        near = sorted(min(math.hypot((u - x + dx) % 1.0 - dx, (v - y + dy) % 1.0 - dy) for dx in (0, 1) for dy in (0, 1))
                      for x, y in seeds)
        crack = smoothstep((near[1] - near[0]) / 0.02)
        return grey((120 + 60 * noise(u, v)) * (0.45 + 0.55 * crack))

    return picture(FLOOR_SIZE, shade)


def snow_drifts():
    """Bright snow with soft blue-grey hollows where the wind scoured it."""
    noise = value_noise(65, 5)
    fine = value_noise(66, 24)

    def shade(u, v):
        return grey(205 + 35 * smoothstep(noise(u, v)) + 12 * fine(u, v))

    return picture(FLOOR_SIZE, shade)


def floor_plates():
    """Square steel plates with seams and a tread of raised diamonds."""
    noise = value_noise(67, 8)

    def shade(u, v):
        pu, pv = (u * 5) % 1.0, (v * 5) % 1.0
        seam = smoothstep(min(pu, pv, 1 - pu, 1 - pv) / 0.04)
        tu, tv = (u * 40) % 1.0, (v * 40) % 1.0
        tread = 1.0 if abs(tu - 0.5) + abs(tv - 0.5) < 0.22 else 0.92
        return grey((175 + 30 * noise(u, v)) * tread * (0.5 + 0.5 * seam))

    return picture(FLOOR_SIZE, shade)


def meadow():
    """Grass in patches of darker and lighter green, with blades as fine grain."""
    noise = value_noise(68, 7)
    fine = value_noise(69, 64)

    def shade(u, v):
        return grey(160 + 60 * noise(u, v) + 35 * (fine(u, v) - 0.5))

    return picture(FLOOR_SIZE, shade)


def beach():
    """Fine pale sand, wet darker in broad bands, dotted with shells."""
    noise = value_noise(70, 5)
    fine = value_noise(71, 48)
    rng = random.Random(72)
    shells = [(rng.random(), rng.random()) for _ in range(40)]

    def shade(u, v):
        level = 210 + 25 * noise(u, v) + 18 * fine(u, v)
        if min(math.hypot(u - x, v - y) for x, y in shells) < 0.006:
            level = 250
        return grey(level)

    return picture(FLOOR_SIZE, shade)


def planks():
    """Deck planks, their ends staggered, with grain between the gaps."""
    noise = value_noise(73, 16)
    rng = random.Random(74)
    shifts = [rng.random() for _ in range(20)]
    tones = [0.85 + 0.15 * rng.random() for _ in range(20)]

    def shade(u, v):
        row = int(v * 20)
        along = (u * 2 + shifts[row]) % 1.0
        gap = smoothstep(min(v * 20 % 1.0, 1 - v * 20 % 1.0) / 0.08) * smoothstep(min(along, 1 - along) / 0.01)
        grain = 0.9 + 0.1 * math.sin(300 * v + 6 * noise(u, v))
        return grey(200 * tones[row] * grain * (0.35 + 0.65 * gap))

    return picture(FLOOR_SIZE, shade)


FLOORS = {"Desert": sand_dunes, "Lava": basalt, "Snow": snow_drifts, "Factory": floor_plates, "Grass": meadow,
          "Island": beach, "Pier": planks}


# Liquids -----------------------------------------------------------------------------------------

def lava():
    """Molten rock: bright veins between dark floating crust, in colour, for an unlit material."""
    noise = value_noise(81, 6)
    fine = value_noise(82, 16)

    def shade(u, v):
        heat = smoothstep((0.5 * noise(u, v) + 0.5 * fine(u, v) - 0.35) / 0.35)
        return (120 + 135 * heat, 20 + 170 * heat * heat, 10 + 60 * heat ** 4, 255)

    return picture(WATER_SIZE, shade)


def quicksand():
    """Sucking sand in slow rings, darker than the dunes around it."""
    noise = value_noise(83, 8)

    def shade(u, v):
        ring = math.sin(2 * math.pi * (4 * u + 4 * v + 2 * noise(u, v)))
        return grey(150 + 25 * ring + 30 * noise(u, v))

    return picture(WATER_SIZE, shade)


def ice():
    """Clear ice with white cracks and a faint frost."""
    noise = value_noise(84, 8)
    fine = value_noise(85, 32)

    def shade(u, v):
        crack = 1 - smoothstep(abs(noise(u, v) - 0.5) / 0.025)
        return (150 + 40 * fine(u, v) + 100 * crack, 200 + 30 * fine(u, v) + 55 * crack, 235 + 20 * crack, 255)

    return picture(WATER_SIZE, shade)


def oil():
    """Black oil with rainbow sheen that drifts over it."""
    noise = value_noise(86, 6)

    def shade(u, v):
        phase = 2 * math.pi * (3 * noise(u, v) + u)
        sheen = smoothstep((noise(v, u) - 0.55) / 0.3)
        return (25 + 70 * sheen * (0.5 + 0.5 * math.sin(phase)), 22 + 70 * sheen * (0.5 + 0.5 * math.sin(phase + 2.1)),
                30 + 80 * sheen * (0.5 + 0.5 * math.sin(phase + 4.2)), 255)

    return picture(WATER_SIZE, shade)


LIQUIDS = {"Lava": lava, "Quicksand": quicksand, "Ice": ice, "Oil": oil}


def hazard_stripes():
    """Diagonal yellow and black bands, a warning that the block moves."""
    def shade(u, v):
        band = ((u + v) * 4) % 1.0
        edge = smoothstep(min(band, 1 - band, abs(band - 0.5)) / 0.02)
        yellow = band < 0.5
        base = (235, 185, 30) if yellow else (40, 36, 30)
        return (*(c * (0.7 + 0.3 * edge) for c in base), 255)

    return picture(64, shade)


def main():
    content = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "content"
    textures = content / "resources" / "Textures"
    for world, tint in WORLD_SHADOWS.items():
        write_png(textures / "Shadows" / world / "Barrel.png", SHADOW_SIZE, SHADOW_SIZE, round_shadow(tint))
        write_png(textures / "Shadows" / world / "Robot.png", SHADOW_SIZE, SHADOW_SIZE, tank_shadow(tint))
    for name, make, size in (("Stone", stone_bricks, TILE_SIZE), ("Slab", riveted_slab, TILE_SIZE),
                             ("Crate", crate, TILE_SIZE), ("Cracked", cracked_block, TILE_SIZE),
                             ("TileShadow", tile_shadow, 64)):
        write_png(textures / "Tiles" / (name + ".png"), size, size, make())
    for world, make in FLOORS.items():
        write_png(textures / "Floors" / (world + ".png"), FLOOR_SIZE, FLOOR_SIZE, make())
    for name, make in LIQUIDS.items():
        write_png(textures / "Liquids" / (name + ".png"), WATER_SIZE, WATER_SIZE, make())
    write_png(textures / "Water.png", WATER_SIZE, WATER_SIZE, water())
    write_png(textures / "Hazard.png", 64, 64, hazard_stripes())


if __name__ == "__main__":
    main()
