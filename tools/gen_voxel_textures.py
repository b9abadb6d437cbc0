#!/usr/bin/env python3
"""Generates the built-in block pictures of the voxel world.

  resources/Textures/atlas.png    256 x 256, 16 x 16 tiles of 16 x 16 pixels. Tile t sits in column
                                  t % 16 and row t // 16 from the top. Each tile has its own pale
                                  colour, a darker border, a white mark in its upper-left corner
                                  (to spot flipped copies) and its number drawn in dark digits.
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

DIGITS = {  # 3 x 5, rows top to bottom
    "0": ["###", "#.#", "#.#", "#.#", "###"],
    "1": [".#.", "##.", ".#.", ".#.", "###"],
    "2": ["###", "..#", "###", "#..", "###"],
    "3": ["###", "..#", "###", "..#", "###"],
    "4": ["#.#", "#.#", "###", "..#", "..#"],
    "5": ["###", "#..", "###", "..#", "###"],
    "6": ["###", "#..", "###", "#.#", "###"],
    "7": ["###", "..#", ".#.", ".#.", ".#."],
    "8": ["###", "#.#", "###", "#.#", "###"],
    "9": ["###", "#.#", "###", "..#", "###"],
}


def rgb(h, s, v):
    r, g, b = colorsys.hsv_to_rgb(h % 1.0, s, v)
    return (round(r * 255), round(g * 255), round(b * 255))


def atlas():
    size, tile = 256, 16
    rows = [bytearray(size * 4) for _ in range(size)]

    def put(x, y, c):
        rows[y][x * 4:x * 4 + 4] = bytes((c[0], c[1], c[2], 255))

    for t in range(256):
        ox, oy = (t % 16) * tile, (t // 16) * tile  # oy counts from the top
        hue = (t * 0.381966) % 1.0
        fill = rgb(hue, 0.45, 0.95)
        border = rgb(hue, 0.6, 0.6)
        ink = rgb(hue, 0.8, 0.25)
        for y in range(tile):
            for x in range(tile):
                edge = x in (0, tile - 1) or y in (0, tile - 1)
                put(ox + x, oy + y, border if edge else fill)
        for y in (1, 2):
            for x in (1, 2):
                put(ox + x, oy + y, (255, 255, 255))
        text = str(t)
        width = len(text) * 4 - 1
        tx, ty = ox + (tile - width) // 2, oy + 6
        for i, ch in enumerate(text):
            for r, line in enumerate(DIGITS[ch]):
                for c, mark in enumerate(line):
                    if mark == "#":
                        put(tx + i * 4 + c, ty + r, ink)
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
