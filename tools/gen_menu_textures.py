#!/usr/bin/env python3
"""Generates the main menu's pictures: the pause-menu icons, the tab icons, the splash pieces, the
menu backdrop strip and the master status icons. Plain shapes in flat colours, antialiased by
4 x 4 supersampling, written as RGBA PNGs under resources/gui/.

  gui/ongui/menu_back, menu_play, menu_options, menu_exit, menu_return   pause menu and loading
  gui/menu/tab_profile, tab_play, tab_inventory, tab_shop, tab_options    tab buttons
  gui/menu/tab_back                                                        tab button plate
  gui/menu/backdrop                                                        the strip behind the tabs
  gui/menu/splash_back, splash_low, splash_b, splash_p, splash_m,
           splash_full                                                     splash pieces
  gui/menu/status_connect, status_disconnect                               master status icons

Standard library only; the output is the same on every run. Usage: tools/gen_menu_textures.py
[resources folder]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from genlib import box, circle, minus, ring, union  # noqa: E402


def shape(size, inside, colour, back=(0, 0, 0, 0)):
    """A picture of size x size: colour where inside(u, v) holds (u, v in 0..1, v down), antialiased."""
    n = 4

    def pixel(x, y):
        hits = 0
        for sy in range(n):
            for sx in range(n):
                if inside((x + (sx + 0.5) / n) / size, (y + (sy + 0.5) / n) / size):
                    hits += 1
        f = hits / (n * n)
        a = colour[3] * f + back[3] * (1 - f)
        if a <= 0:
            return (0, 0, 0, 0)
        rgb = [round((colour[i] * colour[3] * f + back[i] * back[3] * (1 - f)) / a) for i in range(3)]
        return (rgb[0], rgb[1], rgb[2], round(a))

    return pixel


def triangle(a, b, c):
    def side(p, q, u, v):
        return (q[0] - p[0]) * (v - p[1]) - (q[1] - p[1]) * (u - p[0])

    def inside(u, v):
        s = [side(a, b, u, v), side(b, c, u, v), side(c, a, u, v)]
        return all(x >= 0 for x in s) or all(x <= 0 for x in s)

    return inside


def bar(p, q, w):
    """A thick line from p to q."""
    def inside(u, v):
        dx, dy = q[0] - p[0], q[1] - p[1]
        t = max(0.0, min(1.0, ((u - p[0]) * dx + (v - p[1]) * dy) / (dx * dx + dy * dy)))
        return (u - p[0] - t * dx) ** 2 + (v - p[1] - t * dy) ** 2 <= (w / 2) ** 2

    return inside


def gear(cx, cy, r0, r1, teeth):
    def inside(u, v):
        d = math.hypot(u - cx, v - cy)
        a = math.atan2(v - cy, u - cx)
        tooth = (math.cos(a * teeth) > 0.2)
        return d <= (r1 if tooth else r0) and d >= r0 * 0.45

    return inside


WHITE = (255, 255, 255, 255)
ORANGE = (255, 150, 0, 255)

ICONS = {
    "ongui/menu_play": triangle((0.32, 0.22), (0.32, 0.78), (0.8, 0.5)),
    "ongui/menu_options": gear(0.5, 0.5, 0.28, 0.38, 8),
    "ongui/menu_exit": union(bar((0.25, 0.25), (0.75, 0.75), 0.12), bar((0.75, 0.25), (0.25, 0.75), 0.12)),
    "ongui/menu_return": union(triangle((0.18, 0.5), (0.48, 0.22), (0.48, 0.78)), box(0.45, 0.42, 0.82, 0.58)),
    "menu/tab_profile": union(circle(0.5, 0.36, 0.16), minus(circle(0.5, 0.95, 0.36), box(0, 0.86, 1, 1))),
    "menu/tab_play": triangle((0.34, 0.24), (0.34, 0.76), (0.78, 0.5)),
    "menu/tab_inventory": union(minus(box(0.2, 0.3, 0.8, 0.8), box(0.27, 0.37, 0.73, 0.73)),
                                box(0.38, 0.2, 0.62, 0.3), box(0.2, 0.5, 0.8, 0.56)),
    "menu/tab_shop": union(minus(triangle((0.15, 0.3), (0.85, 0.3), (0.72, 0.66)), box(0, 0, 0, 0)),
                           box(0.28, 0.3, 0.78, 0.66), circle(0.35, 0.78, 0.06), circle(0.68, 0.78, 0.06)),
    "menu/tab_options": gear(0.5, 0.5, 0.24, 0.33, 8),
}


def main():
    root = genlib.resources()
    gui = os.path.join(root, "gui")

    def out(name):
        return os.path.join(gui, name + ".png")

    for name, f in ICONS.items():
        genlib.draw_png(out(name), 64, 64, shape(64, f, WHITE))

    # The loading picture behind the pause menu and the menu load: dark with a soft vignette.
    def menu_back(x, y):
        d = math.hypot(x / 64 - 1, y / 64 - 1)
        g = round(28 + 20 * max(0.0, 1 - d))
        return (g, g + 2, g + 8, 255)

    genlib.draw_png(out("ongui/menu_back"), 128, 128, menu_back)

    # The tab plate: a dark square with an orange bar along its right edge.
    def tab_back(x, y):
        if x >= 60:
            return ORANGE
        return (18, 20, 26, 200)

    genlib.draw_png(out("menu/tab_back"), 64, 64, tab_back)

    # The backdrop strip: a dark gradient, densest at the left.
    def backdrop(x, y):
        return (10, 12, 18, round(235 - 90 * x / 255))

    genlib.draw_png(out("menu/backdrop"), 256, 4, backdrop)

    # The splash: a dark plate, a grey "low" bar, three coloured blocks and their bright flashes.
    def splash_back(x, y):
        edge = x < 3 or y < 3 or x >= 253 or y >= 125
        return (255, 150, 0, 255) if edge else (22, 24, 30, 255)

    genlib.draw_png(out("menu/splash_back"), 256, 128, splash_back)
    genlib.draw_png(out("menu/splash_low"), 64, 64, shape(64, box(0.1, 0.4, 0.9, 0.6), (120, 120, 120, 255)))
    genlib.draw_png(out("menu/splash_b"), 64, 64, shape(64, box(0.1, 0.1, 0.9, 0.9), (40, 110, 220, 255)))
    genlib.draw_png(out("menu/splash_p"), 64, 64, shape(64, circle(0.5, 0.5, 0.42), (255, 150, 0, 255)))
    genlib.draw_png(out("menu/splash_m"), 64, 64,
              shape(64, triangle((0.5, 0.08), (0.92, 0.9), (0.08, 0.9)), (220, 50, 50, 255)))
    genlib.draw_png(out("menu/splash_full"), 64, 64, shape(64, box(0.04, 0.04, 0.96, 0.96), WHITE))

    # Master status: a dot with signal arcs, and the same crossed out.
    connect = union(circle(0.5, 0.72, 0.09), minus(ring(0.5, 0.72, 0.22, 0.32), box(0, 0.62, 1, 1)),
                    minus(ring(0.5, 0.72, 0.42, 0.52), box(0, 0.62, 1, 1)))
    genlib.draw_png(out("menu/status_connect"), 32, 32, shape(32, connect, WHITE))
    genlib.draw_png(out("menu/status_disconnect"), 32, 32,
              shape(32, union(connect, bar((0.15, 0.15), (0.85, 0.85), 0.12)), WHITE))


if __name__ == "__main__":
    main()
