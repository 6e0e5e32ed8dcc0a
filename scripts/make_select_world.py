#!/usr/bin/env python3
"""Writes the world selection screen: content/scenes/SelectWorld.json and each world's diorama,
content/templates/SelectWorld/Diorama<World>.json.

The seven worlds lie 125 units apart along z; the screen's camera stands above each in turn. Every
world shows a small arena of its own pieces (floor, walls, crates, liquid, scenery, a player tank
facing an enemy) lit in its own colours, its name at the top, and over it either its grid of ten
level cells or the stars it takes to open it. Running it again gives the same files.

    scripts/make_select_world.py [content folder]
"""

import json
import random
import sys
from pathlib import Path

WORLDS = ["Desert", "Lava", "Snow", "Factory", "Grass", "Island", "Pier"]
STARS_TO_OPEN = [0, 20, 40, 60, 80, 100, 120]
WORLD_SPACING = 125
CAMERA_POSITION = [33, 62, 0]
# Looking down at the diorama's centre from above its +X side: up on the screen is -X, right is +Z.
CAMERA_ROTATION = [62, -90, 0]
CAMERA_FIELD_OF_VIEW = 30
LEVELS_PER_WORLD = 10
CELLS_PER_ROW = 5
# Canvas units from one cell's centre to the next; the grid fills the lower part of the screen.
CELL_PITCH = [200, 195]
GRID_TOP_ROW_Y = -215

TEAL = [0.15, 0.6, 0.65, 1]
PRESSED = [0.7, 0.7, 0.7, 1]
PANEL = [0.08, 0.09, 0.12, 0.85]
PANEL_SLICE = 0.3
WHITE = [1, 1, 1, 1]
# The dark rim that keeps white letters readable on snow and sand.
RIM = [0.05, 0.06, 0.1, 0.85]
GOLD = [1, 0.8, 0.2, 1]

# UI pictures: white glyphs and faces, tinted by the Image's colour.
UI = "resources/Textures/UI/"
SPRITES = {
    "face": UI + "ButtonFace.png",
    "panel": UI + "Panel.png",
    "star": UI + "Star.png",
    "lock": UI + "Lock.png",
    "left": UI + "ArrowLeft.png",
    "right": UI + "ArrowRight.png",
    "back": UI + "Back.png",
}

# The diorama's arena, one character a 2x2 cell; rows run along +X (down the screen), columns
# along +Z (to the right). '#' and '$' walls, 'b' and 'c' crates, '~' liquid, 'P' and 'Q'
# scenery, 'H' the player's tank, 'E' an enemy.
DIORAMA = [
    "..P.......Q........P.......Q..",
    "....Q..........P........P.....",
    "P.....##$#####.....##$####..Q.",
    "......#.....b.......c....#....",
    "..Q...$.....bc...~~~.....$.P..",
    "......#...E......~~~..c..#....",
    ".P....#..........~~~.....#....",
    "......$...b..........H...$..Q.",
    "..Q...#.......c.b........#....",
    "......##$####.......$####.....",
    "P..........Q.....P.........P..",
    "....P..........Q.......Q......",
]
CELL = 2
# The arena sits in the upper part of the view, above the level grid.
DIORAMA_SHIFT_X = -7
# The floor reaches past the view on every screen, even a wide one, and meets the next world's.
FLOOR_SIZE = [110, WORLD_SPACING]
PLANE_SIZE = 10
# Texture repeats per world unit of floor, as the battle floors have.
FLOOR_REPEAT = 0.125
DIORAMA_PIECES = {
    "#": "Tiles/Solid1",
    "$": "Tiles/Solid2",
    "b": "Tiles/Breakable1",
    "c": "Tiles/Breakable2",
    "~": "Liquid",
    "P": "Prop",
    "Q": "Prop2",
}
SCENERY = "PQ"


def world_piece(world, piece):
    return "Arena/Worlds/%s/%s" % (world, piece)


def read_json(path):
    with open(path, encoding="utf-8") as f:
        return json.load(f)


def write_json(path, document):
    path.parent.mkdir(parents=True, exist_ok=True)
    with open(path, "w", encoding="utf-8") as f:
        json.dump(document, f, indent=1, ensure_ascii=False)
        f.write("\n")


# ---- the dioramas -------------------------------------------------------------------------------

def cell_position(row, column):
    return [CELL * row - (len(DIORAMA) - 1) + DIORAMA_SHIFT_X, 0, CELL * column - (len(DIORAMA[0]) - 1)]


def diorama_piece(world, char, row, column, rng):
    name = "%s-%d-%d" % (DIORAMA_PIECES[char].replace("/", ""), row, column)
    entry = {"template": world_piece(world, DIORAMA_PIECES[char]), "name": name,
             "position": cell_position(row, column)}
    if char in SCENERY:
        entry["rotation"] = [0, rng.randrange(0, 360, 15), 0]
    return entry


# The tanks stand still for the picture: their driving, firing and engine noise stay off.
def still_tank(template, name, kind, position, yaw):
    return {"template": template, "name": name, "position": position, "rotation": [0, yaw, 0],
            "override": {kind: {"enabled": False}, "Rigidbody": {"isKinematic": True}}}


# Every other world has the arena mirrored left to right, so that paging does not show the same picture.
def arena(mirrored):
    return [line[::-1] for line in DIORAMA] if mirrored else DIORAMA


def tank_yaw(yaw, mirrored):
    return 180 - yaw if mirrored else yaw


def diorama(world, index):
    rng = random.Random(world)
    mirrored = index % 2 == 1
    floor_scale = [FLOOR_SIZE[0] / PLANE_SIZE, 1, FLOOR_SIZE[1] / PLANE_SIZE]
    children = [{
        "name": "Floor",
        "scale": floor_scale,
        "components": [{"kind": "MeshRenderer", "mesh": "Plane", "material": world + "Floor", "castShadows": False,
                        "textureScale": [FLOOR_SIZE[0] * FLOOR_REPEAT, FLOOR_SIZE[1] * FLOOR_REPEAT]}],
    }]
    for row, line in enumerate(arena(mirrored)):
        for column, char in enumerate(line):
            if char in DIORAMA_PIECES:
                children.append(diorama_piece(world, char, row, column, rng))
            elif char == "H":
                children.append(still_tank("Tanks/Hero", "HeroTank", "HeroTank", cell_position(row, column),
                                        tank_yaw(200, mirrored)))
            elif char == "E":
                children.append(still_tank("Enemies/EnemyTank", "EnemyTank", "EnemyTank", cell_position(row, column),
                                        tank_yaw(20, mirrored)))
    return {"name": "Diorama" + world, "children": children}


# ---- the user interface -------------------------------------------------------------------------

def rect(position=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=None):
    return {"kind": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
            "pivot": list(pivot or anchor), "anchoredPosition": list(position), "sizeDelta": list(size)}


def image(sprite, color, raycast=False):
    return {"kind": "Image", "sprite": sprite, "color": color, "raycastTarget": raycast}


# A panel keeps its rounded corners however wide it is drawn.
def panel():
    return dict(image(SPRITES["panel"], PANEL), slice=PANEL_SLICE)


def text(value, size, color=WHITE, alignment="MiddleCenter", outline=None):
    entry = {"kind": "Text", "text": value, "fontSize": size, "bold": True, "alignment": alignment, "color": color,
             "raycastTarget": False}
    if outline:
        entry["outline"] = outline
    return entry


def call(method, argument=None):
    binding = {"object": "SelectWorld", "component": "SelectWorld", "method": method}
    if argument is not None:
        binding["argument"] = argument
    return binding


def button(name, position, size, anchor, color, icon, method, cancel=False):
    return {
        "name": name,
        "components": [rect(position, size, anchor), image(SPRITES["face"], color, True),
                       {"kind": "Button", "cancel": cancel, "pressedColor": PRESSED, "onClick": [call(method)]}],
        "children": [{"name": "Icon", "components": [rect((0, 0), (size[0] * 0.6, size[1] * 0.6)),
                                                     image(SPRITES[icon], WHITE)]}],
    }


def level_cell(world, number):
    index = number - 1
    column, row = index % CELLS_PER_ROW, index // CELLS_PER_ROW
    return {
        "template": "SelectWorld/LevelCell",
        "name": "Level%d" % number,
        "override": {
            "RectTransform": {"anchoredPosition": [(column - (CELLS_PER_ROW - 1) / 2) * CELL_PITCH[0],
                                                   -row * CELL_PITCH[1]]},
            "LevelCell": {"numberLevel": number, "nameWorld": world},
            "Button": {"onClick": [call("OpenLevel", number)]},
        },
    }


def open_levels(world):
    return {"name": world, "active": False,
            "components": [rect((0, GRID_TOP_ROW_Y), (1000, 180))],
            "children": [level_cell(world, n) for n in range(1, LEVELS_PER_WORLD + 1)]}


def locked_levels(world, stars):
    return {
        "name": world, "active": False,
        "components": [rect((0, -300), (900, 380)), panel()],
        "children": [
            {"name": "Lock", "components": [rect((0, 95), (150, 150)), image(SPRITES["lock"], WHITE)]},
            {"name": "Need", "components": [rect((-140, -45), (300, 100)), text(str(stars), 84, GOLD, "MiddleRight")]},
            {"name": "Star", "components": [rect((70, -45), (96, 96)), image(SPRITES["star"], GOLD)]},
            {"name": "Hint", "components": [rect((0, -145), (820, 70)), text("Collect stars to open this world", 40)]},
        ],
    }


def world_look(world, look):
    """The world's own light and its name over the view: what shows while the world is chosen."""
    settings = look["components"][0]
    return {
        "name": "Look" + world, "active": False,
        "children": [
            {"name": "Sun", "rotation": [58, -60, 0],
             "components": [{"kind": "Light", "color": settings["sunColor"], "intensity": 0.95,
                             "ambient": settings["ambient"]}]},
            {"name": "Title",
             "components": [{"kind": "Canvas", "referenceResolution": [1920, 1080], "sortingOrder": 1},
                            {"kind": "RectTransform"}],
             "children": [{"name": "Band", "components": [rect((0, -22), (760, 150), (0.5, 1), (0.5, 1)),
                                                          panel()],
                           "children": [{"name": "Name", "components": [rect((0, 0), (740, 140)),
                                                                        text(world.upper(), 106, outline=RIM)]}]}]},
        ],
    }


def star_total():
    return {
        "name": "Stars",
        "components": [rect((-36, -36), (300, 110), (1, 1)), panel()],
        "children": [
            {"name": "Star", "components": [rect((-80, 0), (84, 84)), image(SPRITES["star"], GOLD)]},
            {"name": "Count", "components": [rect((50, 0), (170, 100)), text("0", 64, WHITE, "MiddleLeft")]},
        ],
    }


def canvas():
    return {
        "name": "Canvas",
        "components": [{"kind": "Canvas", "referenceResolution": [1920, 1080], "sortingOrder": 2},
                       {"kind": "RectTransform"}],
        "children": [
            button("Back", (40, -36), (130, 130), (0, 1), TEAL, "back", "ClickBack", cancel=True),
            star_total(),
            button("Prev", (90, 60), (150, 150), (0, 0.5), TEAL, "left", "ClickPrevWorld"),
            button("Next", (-90, 60), (150, 150), (1, 0.5), TEAL, "right", "ClickNextWorld"),
            {"name": "Levels", "components": [rect((0, 0), (1920, 1080))],
             "children": [open_levels(w) for w in WORLDS]},
            {"name": "Locked", "components": [rect((0, 0), (1920, 1080))],
             "children": [locked_levels(w, s) for w, s in zip(WORLDS, STARS_TO_OPEN) if s > 0]},
        ],
    }


def references(paths):
    return [{"object": p} for p in paths]


def select_world(content):
    looks = [read_json(content / "templates" / (world_piece(w, "Look") + ".json")) for w in WORLDS]
    controller = {
        "kind": "SelectWorld",
        "panelsWorlds": references("Look" + w for w in WORLDS),
        "collectedCoinsTexts": [{"object": "Canvas/Stars/Count", "component": "Text"}],
        "panelsOpenLevels": references("Canvas/Levels/" + w for w in WORLDS),
        # The first world is open from the start: it has nothing to show locked.
        "panelsLockedLevels": [None if s == 0 else {"object": "Canvas/Locked/" + w}
                               for w, s in zip(WORLDS, STARS_TO_OPEN)],
        "camera": {"object": "Camera", "component": "Camera"},
    }
    objects = [world_look(w, look) for w, look in zip(WORLDS, looks)]
    objects += [
        {"name": "Camera", "position": CAMERA_POSITION, "rotation": CAMERA_ROTATION,
         "components": [{"kind": "Camera", "fieldOfView": CAMERA_FIELD_OF_VIEW, "farClipPlane": 300,
                         "backgroundColor": [0.1, 0.11, 0.14]}]},
        # Lights the glide between two worlds, while neither world's own light is on.
        {"name": "Sun", "rotation": [58, -60, 0],
         "components": [{"kind": "Light", "intensity": 0.95, "ambient": [0.46, 0.46, 0.48]}]},
        # Opened on its own (--scene), the screen brings the campaign along; arriving from the menus,
        # this copy gives way to the one that lives for the whole run.
        {"name": "Progress", "components": [{"kind": "LevelProgressManager"}]},
        {"name": "SelectWorld", "components": [controller]},
        canvas(),
    ]
    objects += [{"template": "SelectWorld/Diorama" + w, "name": "Diorama" + w,
                 "position": [0, 0, WORLD_SPACING * i]} for i, w in enumerate(WORLDS)]
    return {"objects": objects}


def main():
    content = Path(sys.argv[1]) if len(sys.argv) > 1 else Path(__file__).resolve().parent.parent / "content"
    for index, world in enumerate(WORLDS):
        write_json(content / "templates" / "SelectWorld" / ("Diorama%s.json" % world), diorama(world, index))
    write_json(content / "scenes" / "SelectWorld.json", select_world(content))


if __name__ == "__main__":
    main()
