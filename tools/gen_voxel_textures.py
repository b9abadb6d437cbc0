#!/usr/bin/env python3
"""Generates the built-in block pictures of the voxel world.

  resources/Textures/atlas.png    256 x 256, 16 x 16 tiles of 16 x 16 pixels. Tile t sits in column
                                  t % 16 and row t // 16 from the top. Each tile shows the grain of
                                  its block's material (grass, earth, sand, snow, stone, wood, leaves,
                                  planks, bricks, ...; see SIDES and TOPS) in pale greys, so the
                                  block's palette colour shows through, with a lit upper-left and a
                                  shaded lower-right edge and a white highlight in its upper-left
                                  corner (which also shows that a copy is not upside down).
  resources/Textures/palette.png  204 x 2: the 102 block colours. The game reads the top row at
                                  every second column (0, 2, ..., 202); each colour fills a 2 x 2
                                  cell so the picture also reads well by eye.

Standard library only. Usage: tools/gen_voxel_textures.py [resources folder]
"""

import colorsys
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402



def rgb(h, s, v):
    r, g, b = colorsys.hsv_to_rgb(h % 1.0, s, v)
    return (round(r * 255), round(g * 255), round(b * 255))


# What each block type is drawn as. The side tile of type t is tile t - 1; types 1 to 8 have their own
# top tiles (255 down to 248), types 1 to 4 the bottom tile 8.
SIDES = {1: "grass_side", 2: "dirt", 3: "sand", 4: "snow_side", 5: "stone", 6: "gravel", 7: "bark",
         8: "leaves", 9: "dirt", 10: "planks", 11: "bricks", 12: "cobble", 13: "stone_bricks", 14: "tiles",
         15: "metal", 16: "concrete", 34: "glass", 40: "block", 41: "platform", 52: "clip"}
CYCLE = ["planks", "bricks", "cobble", "stone_bricks", "tiles", "metal", "concrete", "stone", "gravel",
         "sand", "dirt", "leaves", "block"]
TOPS = {255: "grass_top", 254: "dirt", 253: "sand", 252: "snow", 251: "stone", 250: "gravel", 249: "rings",
        248: "leaves"}


def tile_kind(t):
    """The look of tile t."""
    if t in TOPS:
        return TOPS[t]
    if t < 52:
        return SIDES.get(t + 1, CYCLE[t % len(CYCLE)])
    return "concrete"


def hash01(x, y, seed):
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return (h ^ (h >> 16)) / 4294967296.0


def shade(kind, x, y, t):
    """Brightness 0..1 of pixel (x, y from the top) of a tile of `kind`. Pale, so that the block's
    palette colour shows through: the pictures only add the grain of the material."""
    n = hash01(x, y, t)
    if kind == "grass_top":
        return 0.82 + 0.18 * n - (0.12 if hash01(x // 2, y, t + 7) > 0.7 else 0)
    if kind == "grass_side":
        fringe = 3 + int(2 * hash01(x, 0, t))
        return (0.95 - 0.1 * n) if y < fringe else (0.72 + 0.16 * n)
    if kind in ("dirt", "gravel"):
        spots = 0.22 if n > (0.8 if kind == "dirt" else 0.6) else 0
        return 0.9 - spots - 0.06 * hash01(x // 3, y // 3, t)
    if kind == "sand":
        return 0.93 - 0.08 * n - (0.08 if y % 5 == 2 and n > 0.5 else 0)
    if kind == "snow":
        return 0.97 - 0.05 * n
    if kind == "snow_side":
        return (0.98 - 0.04 * n) if y < 4 + int(2 * hash01(x, 1, t)) else (0.74 + 0.14 * n)
    if kind == "stone":
        crack = hash01(x // 4 + y // 5, y // 4, t) > 0.8 and (x + y) % 4 == 0
        return 0.8 + 0.12 * n - (0.25 if crack else 0)
    if kind == "cobble":
        edge = (x + (y // 5) * 3) % 6 == 0 or y % 5 == 0
        return 0.6 if edge else 0.85 + 0.1 * n
    if kind == "bark":
        return 0.7 + 0.15 * hash01(x, y // 4, t) - (0.15 if x % 4 == 1 else 0)
    if kind == "rings":
        r = ((x - 7.5) ** 2 + (y - 7.5) ** 2) ** 0.5
        return 0.72 if int(r) % 3 == 0 else 0.9
    if kind == "leaves":
        return 0.55 if n > 0.72 else 0.88 + 0.1 * n
    if kind == "planks":
        seam = y % 4 == 3 or (x + (y // 4) * 7) % 16 == 0
        return 0.62 if seam else 0.85 + 0.1 * hash01(x // 4, y, t)
    if kind == "bricks":
        mortar = y % 4 == 3 or (x + (4 if (y // 4) % 2 else 0)) % 8 == 0
        return 0.97 if mortar else 0.72 + 0.1 * n
    if kind == "stone_bricks":
        mortar = y % 8 == 7 or (x + (8 if (y // 8) % 2 else 0)) % 16 == 15
        return 0.6 if mortar else 0.84 + 0.1 * n
    if kind == "tiles":
        return 0.65 if x % 8 == 7 or y % 8 == 7 else 0.92
    if kind == "metal":
        rivet = (x % 8, y % 8) in ((2, 2), (5, 5))
        return 0.6 if rivet else 0.8 + 0.08 * (y % 2)
    if kind == "glass":
        return 0.7 if x in (0, 15) or y in (0, 15) else (0.97 if x == y or x == y + 1 else 0.9)
    if kind == "block":
        inner = 3 <= x <= 12 and 3 <= y <= 12
        return 0.95 if inner else 0.8
    if kind == "platform":
        return 0.75 if (x // 4 + y // 4) % 2 else 0.85
    if kind == "clip":
        return 0.6 if (x + y) % 6 < 2 else 0.95
    return 0.86 + 0.08 * n  # concrete


def atlas():
    size, tile = 256, 16
    rows = [bytearray(size * 4) for _ in range(size)]

    def put(x, y, c):
        rows[y][x * 4:x * 4 + 4] = bytes((c[0], c[1], c[2], 255))

    for t in range(256):
        ox, oy = (t % 16) * tile, (t // 16) * tile  # oy counts from the top
        kind = tile_kind(t)
        for y in range(tile):
            for x in range(tile):
                v = shade(kind, x, y, t)
                # a lit upper and left edge, a shaded lower and right one, like the face of a block
                if x == 0 or y == 0:
                    v = min(1.0, v + 0.08)
                elif x == tile - 1 or y == tile - 1:
                    v -= 0.1
                g = round(255 * max(0.0, min(1.0, v)))
                put(ox + x, oy + y, (g, g, round(g * 0.97)))
        # the white highlight in the upper-left corner (it also shows a copy is not upside down)
        for y in (1, 2):
            for x in (1, 2):
                put(ox + x, oy + y, (255, 255, 255))
    return size, size, rows


def palette_colours():
    colours = []
    # 12 greys from white to black.
    for i in range(12):
        v = round(255 * (11 - i) / 11)
        colours.append((v, v, v))
    # 15 hues in 6 shades each.
    shades = [(0.25, 1.0), (0.55, 1.0), (0.9, 0.95), (0.85, 0.7), (0.8, 0.45), (0.35, 0.6)]
    for h in range(15):
        for s, v in shades:
            colours.append(rgb(h / 15.0, s, v))
    assert len(colours) == 102, len(colours)
    assert len(set(colours)) == 102, "palette colours must be distinct"
    return colours


def palette():
    colours = palette_colours()
    width, height = 204, 2
    rows = [bytearray(width * 4) for _ in range(height)]
    for i, c in enumerate(colours):
        for y in range(height):
            for x in (2 * i, 2 * i + 1):
                rows[y][x * 4:x * 4 + 4] = bytes((c[0], c[1], c[2], 255))
    return width, height, rows


def main():
    out = os.path.join(genlib.resources(), "Textures")
    genlib.write_png(os.path.join(out, "atlas.png"), *atlas())
    genlib.write_png(os.path.join(out, "palette.png"), *palette())
    print("wrote", os.path.join(out, "atlas.png"), "and", os.path.join(out, "palette.png"))


if __name__ == "__main__":
    main()
