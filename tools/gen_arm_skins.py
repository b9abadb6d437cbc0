#!/usr/bin/env python3
"""Generates the first-person arm skins: twelve 64 x 64 character skins and the zombie hands.

Output under resources/legacy_player/:
  skin_body_N.png (N = 0..11)   one skin per character skin of the player table
  skin_body_z.png               the zombie hands' skin
  matskin_body_z.json           its material (the vertex-colour shader, like the other skins)

The arms are boxes cut from the skin; the regions they read (x, y from the top-left texel, x right,
y down) are:
  upper arm   x 27..38 (left arm) and 46..57 (right arm), rows 31..62: the down, front, up and back
              faces one above the other, 8 rows each; its two ends at x 0..11, rows 41..48
  forearm     x 39..44, rows 31..62, same order; its sides at x 12..17, rows 41..48
  hand        front x 0..5, back x 14..19, side x 6..13, all rows 58..63; up x 33..38 and down
              x 27..32, rows 0..7
  thumb       x 51..55, rows 0..5
Each skin is a sleeve colour with a small pattern, a cuff at the forearm's wrist end and gloved or
bare hands. Texels outside these regions are transparent.

Standard library only; the output is the same on every run. Usage:
  tools/gen_arm_skins.py [resources folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402


def hash2(x, y, seed):
    """A small integer hash: the same pattern on every machine."""
    h = (x * 374761393 + y * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    h = ((h ^ (h >> 13)) * 1274126177) & 0xFFFFFFFF
    return (h ^ (h >> 16)) & 0xFF


def shade(c, f):
    return tuple(max(0, min(255, int(round(v * f)))) for v in c[:3]) + (255,)


# (sleeve, pattern colour, pattern kind, cuff, hand, gloved)
SKINS = [
    ((72, 84, 58), (52, 62, 40), "camo", (40, 40, 40), (34, 34, 36), True),      # 0 woodland
    ((60, 70, 92), (44, 52, 70), "stripes", (30, 30, 34), (205, 160, 125), False),
    ((150, 128, 92), (118, 98, 68), "camo", (96, 78, 54), (60, 50, 40), True),  # desert
    ((38, 38, 42), (26, 26, 30), "plain", (20, 20, 22), (28, 28, 30), True),     # black ops
    ((110, 118, 124), (84, 92, 98), "camo", (60, 64, 68), (220, 178, 140), False),  # urban
    ((96, 40, 36), (70, 28, 26), "stripes", (40, 24, 22), (170, 120, 90), False),
    ((54, 92, 120), (40, 70, 94), "plain", (200, 200, 200), (230, 230, 230), True),  # medic
    ((78, 64, 44), (58, 46, 30), "check", (44, 34, 24), (140, 98, 70), False),
    ((44, 68, 52), (30, 50, 36), "camo", (26, 38, 28), (110, 74, 52), False),
    ((160, 160, 150), (132, 132, 124), "camo", (90, 90, 86), (48, 48, 48), True),  # snow
    ((34, 48, 80), (24, 34, 60), "check", (180, 150, 40), (196, 150, 112), False),
    ((88, 88, 70), (66, 66, 52), "stripes", (54, 54, 44), (64, 56, 44), True),
]

ZOMBIE = ((70, 78, 62), (44, 30, 28), "torn", (96, 40, 34), (118, 150, 96), False)

# Regions: (x0, y0, x1, y1) inclusive-exclusive, and what they show.
SLEEVES = [(27, 31, 39, 63), (46, 31, 58, 63), (0, 41, 12, 49)]
FOREARMS = [(39, 31, 45, 63), (12, 41, 18, 49)]
HANDS = [(0, 58, 20, 64), (27, 0, 39, 8), (51, 0, 56, 6)]


def pattern(kind, x, y, seed):
    if kind == "camo":
        # Blobs: a coarse hash smoothed over 3 x 3 texel cells.
        return hash2(x // 3, y // 3, seed) > 150
    if kind == "stripes":
        return (x + y) % 6 < 2
    if kind == "check":
        return (x // 2 + y // 2) % 2 == 0
    if kind == "torn":
        return hash2(x, y, seed) > 200
    return False


def make_skin(spec, seed):
    sleeve, patc, kind, cuff, hand, gloved = spec
    img = [[(0, 0, 0, 0) for _ in range(64)] for _ in range(64)]

    def fill(rect, colour_of):
        x0, y0, x1, y1 = rect
        for y in range(y0, y1):
            for x in range(x0, x1):
                img[y][x] = colour_of(x, y)

    def cloth(x, y):
        c = patc if pattern(kind, x, y, seed) else sleeve
        # A faint weave so flat faces read as fabric.
        return shade(c, 0.94 + (hash2(x, y, seed + 7) % 12) / 100.0)

    for r in SLEEVES:
        fill(r, cloth)

    def forearm(x, y):
        # Rows 31..62 hold the down, front, up and back faces 8 rows each; within the front and back
        # faces the wrist end is the last columns of the left forearm (x 39) and the first of the
        # right one, so the cuff is drawn as the two outer columns of every face.
        if x in (39, 44) or (12 <= x < 18 and x in (12, 17)):
            return shade(cuff, 1.0)
        return cloth(x, y)

    for r in FOREARMS:
        fill(r, forearm)

    def skin(x, y):
        if gloved:
            return shade(hand, 0.92 + (hash2(x, y, seed + 3) % 16) / 100.0)
        # Bare skin with a darker knuckle row.
        f = 0.86 if (y in (58, 59) or x in (27, 33)) else 1.0
        return shade(hand, f * (0.97 + (hash2(x, y, seed + 5) % 6) / 100.0))

    for r in HANDS:
        fill(r, skin)

    if kind == "torn":
        # Zombie: ragged sleeve ends show the skin, with dark stains.
        for r in SLEEVES + FOREARMS:
            x0, y0, x1, y1 = r
            for y in range(y0, y1):
                for x in range(x0, x1):
                    h = hash2(x, y, seed + 11)
                    if h > 215:
                        img[y][x] = shade(hand, 0.9)
                    elif h < 22:
                        img[y][x] = shade((70, 20, 18), 1.0)
    return img


def main():
    root = genlib.resources()
    out = os.path.join(root, "legacy_player")
    for n, spec in enumerate(SKINS):
        genlib.write_png(os.path.join(out, "skin_body_%d.png" % n), 64, 64, make_skin(spec, 100 + n))
    genlib.write_png(os.path.join(out, "skin_body_z.png"), 64, 64, make_skin(ZOMBIE, 999))
    mat = {
        "shader": "Unlit/VertexColor",
        "properties": {"_Color": [1, 1, 1, 1], "_MainTex": "legacy_player/skin_body_z", "_Glossiness": 0,
                       "_Metallic": 0},
    }
    genlib.write_json(os.path.join(out, "matskin_body_z.json"), mat)


if __name__ == "__main__":
    main()
