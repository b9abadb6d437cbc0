#!/usr/bin/env python3
"""Writes the voxel world's crack overlay picture and the plain transparent material it is shown on.

  resources/blockdamage.png                 16 x 16, dark cracks running out from near the middle to
                                            the edges on transparent; the overlay box shows the whole
                                            picture on each of its faces
  resources/materials/legacy_transparent.json  an alpha-blended textured material, tint neutral, so
                                            the picture shows with its own colours and alpha

The cracks are fixed polylines drawn pixel by pixel: the same files on every run.
Standard library only. Usage: tools/gen_block_damage.py [resources-dir]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402

SIZE = 16

# Polylines in pixel coordinates, (x, y) with y down. The trunks start at the impact point; the
# first two are drawn two pixels wide near it. The branches fork off the trunks.
TRUNKS = [
    [(8, 8), (6, 6), (5, 3), (3, 1), (2, 0)],
    [(8, 8), (11, 6), (13, 5), (15, 3)],
    [(8, 8), (9, 11), (8, 13), (9, 15)],
    [(8, 8), (5, 9), (3, 11), (0, 12)],
]
BRANCHES = [
    [(5, 3), (7, 1), (8, 0)],
    [(11, 6), (12, 9), (15, 10)],
    [(9, 11), (12, 13), (13, 15)],
    [(3, 11), (2, 14)],
    [(6, 6), (3, 6), (1, 5)],
]

CRACK = (20, 16, 14, 230)  # the crack itself
HIGHLIGHT = (240, 235, 225, 90)  # the broken lip catching light, below and right of the crack


def line(a, b):
    """The pixels of a Bresenham line from a to b, both ends included."""
    (x0, y0), (x1, y1) = a, b
    dx, dy = abs(x1 - x0), -abs(y1 - y0)
    sx, sy = (1 if x1 > x0 else -1), (1 if y1 > y0 else -1)
    err = dx + dy
    out = []
    while True:
        out.append((x0, y0))
        if (x0, y0) == (x1, y1):
            return out
        e2 = 2 * err
        if e2 >= dy:
            err += dy
            x0 += sx
        if e2 <= dx:
            err += dx
            y0 += sy


def crack_pixels():
    cells = set()
    for poly in TRUNKS + BRANCHES:
        for a, b in zip(poly, poly[1:]):
            cells.update(line(a, b))
    # Wider where the blow landed.
    for poly in TRUNKS[:2]:
        for x, y in line(poly[0], poly[1]):
            cells.add((x + 1, y) if abs(poly[1][1] - poly[0][1]) >= abs(poly[1][0] - poly[0][0]) else (x, y + 1))
    return {(x, y) for x, y in cells if 0 <= x < SIZE and 0 <= y < SIZE}


def picture():
    cracks = crack_pixels()
    img = [[(0, 0, 0, 0)] * SIZE for _ in range(SIZE)]
    for x, y in sorted(cracks):
        nx, ny = x + 1, y + 1
        if nx < SIZE and ny < SIZE and (nx, ny) not in cracks:
            img[ny][nx] = HIGHLIGHT
    for x, y in cracks:
        img[y][x] = CRACK
    return img


def main():
    res = genlib.resources()
    genlib.write_png(os.path.join(res, "blockdamage.png"), SIZE, SIZE, picture())
    material = {"shader": "Particles/Alpha Blended", "properties": {"_TintColor": [0.5, 0.5, 0.5, 0.5]}}
    genlib.write_json(os.path.join(res, "materials", "legacy_transparent.json"), material)


if __name__ == "__main__":
    main()
