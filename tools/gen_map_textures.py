#!/usr/bin/env python3
"""Generates the surface pictures of the built-in classic map and menu scenes.

  resources/Textures/<name>.png  64 x 64 surfaces named as the map materials look them up:
                                 floor00, floor02, floor07 (tiles), wall00, wall03 (bricks), crate
                                 (planks), and the seasonal replacements floor11, floor12, floor13,
                                 wall13, wall14 (the same patterns in cold, snowy colours), and null
                                 (the magenta and black checkers shown where a developer tool's
                                 texture is missing).
  resources/gui/menu_back_spritehw22.png  64 x 36 backdrop of the seasonal menu (dark red gradient).

Standard library only. Usage: tools/gen_map_textures.py [resources folder]
"""

import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402


def shade(c, k):
    return tuple(max(0, min(255, int(v * k))) for v in c)


def picture(size, pixel):
    rows = []
    for y in range(size):
        row = bytearray()
        for x in range(size):
            row += bytes(pixel(x, y)) + b"\xff"
        rows.append(row)
    return rows


def tiles(base, grout, seed):
    rnd = random.Random(seed)
    noise = [[rnd.uniform(0.92, 1.06) for _ in range(64)] for _ in range(64)]
    def px(x, y):
        if x % 32 in (0, 1) or y % 32 in (0, 1):
            return grout
        tile = ((x // 32) + (y // 32)) % 2
        return shade(base, noise[y][x] * (1.0 if tile else 0.9))
    return picture(64, px)


def bricks(base, mortar, seed):
    rnd = random.Random(seed)
    tint = {}
    def px(x, y):
        row = y // 16
        off = 16 if row % 2 else 0
        if y % 16 in (0, 1) or (x + off) % 32 in (0, 1):
            return mortar
        key = (row, (x + off) // 32)
        if key not in tint:
            tint[key] = rnd.uniform(0.82, 1.08)
        return shade(base, tint[key] * rnd.uniform(0.95, 1.03))
    return picture(64, px)


def planks(base, seed):
    rnd = random.Random(seed)
    def px(x, y):
        if x < 4 or x > 59 or y < 4 or y > 59:
            return shade(base, 0.6)
        if abs(x - y) < 3 or abs(x + y - 63) < 3:
            return shade(base, 0.75)
        if y % 14 == 0:
            return shade(base, 0.7)
        return shade(base, rnd.uniform(0.9, 1.05))
    return picture(64, px)


def main():
    root = genlib.resources()
    tex = os.path.join(root, "Textures")
    gui = os.path.join(root, "gui")
    surfaces = {
        "floor00": tiles((150, 146, 138), (90, 88, 84), 1),
        "floor02": tiles((120, 132, 110), (70, 76, 64), 2),
        "floor07": tiles((160, 120, 90), (96, 72, 54), 3),
        "wall00": bricks((170, 96, 72), (200, 196, 186), 4),
        "wall03": bricks((196, 180, 140), (120, 112, 96), 5),
        "crate": planks((176, 130, 70), 6),
        "floor11": tiles((228, 236, 244), (160, 176, 196), 7),
        "floor12": tiles((200, 220, 236), (130, 150, 176), 8),
        "floor13": tiles((214, 224, 232), (150, 160, 180), 9),
        "wall13": bricks((196, 210, 226), (240, 244, 250), 10),
        "wall14": bricks((150, 176, 204), (232, 238, 246), 11),
        "null": picture(64, lambda x, y: (255, 0, 255) if (x // 8 + y // 8) % 2 == 0 else (0, 0, 0)),
    }
    for name, rows in surfaces.items():
        genlib.write_png(os.path.join(tex, name + ".png"), 64, 64, rows)
    rows = []
    for y in range(36):
        k = 0.5 + 0.5 * (1 - y / 35)
        rows.append(bytearray(bytes((int(110 * k), 0, int(24 * k), 255)) * 64))
    genlib.write_png(os.path.join(gui, "menu_back_spritehw22.png"), 64, 36, rows)


if __name__ == "__main__":
    main()
