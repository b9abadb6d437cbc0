#!/usr/bin/env python3
"""Generates the pictures of the on-screen touch controls into resources/gui/.

White shapes on transparency (the widgets tint them), anti-aliased by 4 x 4 supersampling:
  touch_shoot       ring with a bullet            (fire button)
  touch_zoom        ring with a scope reticle     (zoom button)
  touch_jump        ring with an upward chevron   (jump button)
  touch_block       ring with a cube outline      (block tool button)
  touch_move_back   thin ring with four notches   (stick base)
  touch_move_stick  filled disc                   (stick knob)
  touch_weapon      rounded frame                 (weapon key backing)
  touch_menu        three bars                    (menu key icon)
  touch_score       a ranked list                 (scoreboard key icon)
  touch_chat        a speech bubble               (chat key icon)
  bar_menu, bar_menu_center   rounded bars, the backing of the menu keys (style 0)
  bar_ammo, bar_health        rounded bars of the HUD's standard style
  ui_back           rounded square for sliced backings (style 1)
  eyehide           a crossed-out eye (marker of a fully transparent control)

The touch controls' component ControllTouch on the persistent "Core" root of
resources/scenes/start.json is placed here too (last among Core's components; nothing else of the
scene changes).

Standard library only, deterministic. Usage: tools/gen_touch_buttons.py [resources folder]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402

SS = 4  # supersampling per axis


def render(width, height, inside, colour=(255, 255, 255)):
    """Rows of (r, g, b, a), top first; inside(x, y) -> opacity 0..1 at a point in pixel units
    (origin top-left)."""
    out = []
    for py in range(height):
        row = []
        out.append(row)
        for px in range(width):
            acc = 0.0
            for sy in range(SS):
                for sx in range(SS):
                    acc += inside(px + (sx + 0.5) / SS, py + (sy + 0.5) / SS)
            a = int(round(255 * min(1.0, acc / (SS * SS))))
            row.append((colour[0], colour[1], colour[2], a))
    return out


def disc(cx, cy, r):
    return lambda x, y: 1.0 if (x - cx) ** 2 + (y - cy) ** 2 <= r * r else 0.0


def ring(cx, cy, r0, r1):
    return lambda x, y: 1.0 if r0 * r0 <= (x - cx) ** 2 + (y - cy) ** 2 <= r1 * r1 else 0.0


def box(x0, y0, x1, y1):
    return lambda x, y: 1.0 if x0 <= x <= x1 and y0 <= y <= y1 else 0.0


def rounded(x0, y0, x1, y1, r):
    def f(x, y):
        if not (x0 <= x <= x1 and y0 <= y <= y1):
            return 0.0
        cx = min(max(x, x0 + r), x1 - r)
        cy = min(max(y, y0 + r), y1 - r)
        return 1.0 if (x - cx) ** 2 + (y - cy) ** 2 <= r * r else 0.0
    return f


def segment(ax, ay, bx, by, w):
    def f(x, y):
        dx, dy = bx - ax, by - ay
        t = max(0.0, min(1.0, ((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy)))
        qx, qy = ax + t * dx, ay + t * dy
        return 1.0 if (x - qx) ** 2 + (y - qy) ** 2 <= (w / 2) ** 2 else 0.0
    return f


def union(*fs):
    return lambda x, y: max(f(x, y) for f in fs)


def minus(a, b):
    return lambda x, y: a(x, y) * (1.0 - b(x, y))


def scaled(f, k):
    return lambda x, y: k * f(x, y)


def button(icon):
    """A 128 x 128 round button: a ring, a faint fill and the icon."""
    c = 64
    return union(ring(c, c, 56, 62), scaled(disc(c, c, 56), 0.25), icon)


def pictures():
    c = 64
    bullet = union(rounded(54, 38, 74, 92, 10), box(54, 60, 74, 92))
    reticle = union(ring(c, c, 22, 27), segment(c, 26, c, 50, 5), segment(c, 78, c, 102, 5),
                    segment(26, c, 50, c, 5), segment(78, c, 102, c, 5), disc(c, c, 4))
    chevron = union(segment(38, 76, c, 46, 10), segment(c, 46, 90, 76, 10), segment(c, 52, c, 96, 10))
    cube = union(segment(40, 52, c, 40, 5), segment(c, 40, 88, 52, 5), segment(40, 52, c, 64, 5),
                 segment(c, 64, 88, 52, 5), segment(40, 52, 40, 80, 5), segment(88, 52, 88, 80, 5),
                 segment(c, 64, c, 92, 5), segment(40, 80, c, 92, 5), segment(88, 80, c, 92, 5))
    notches = union(*[segment(c + 50 * math.cos(a), c + 50 * math.sin(a), c + 58 * math.cos(a),
                              c + 58 * math.sin(a), 5) for a in (0, math.pi / 2, math.pi, 3 * math.pi / 2)])
    eye_shape = lambda x, y: 1.0 if (((x - 32) / 26) ** 2 + ((y - 32) / 14) ** 2) <= 1 else 0.0
    eye_hole = lambda x, y: 1.0 if (((x - 32) / 20) ** 2 + ((y - 32) / 9) ** 2) <= 1 else 0.0
    eye = union(minus(eye_shape, eye_hole), disc(32, 32, 6), segment(10, 54, 54, 10, 5))
    bubble = union(rounded(14, 18, 114, 86, 18), segment(36, 80, 28, 108, 12))
    bubble = minus(bubble, union(disc(44, 52, 7), disc(64, 52, 7), disc(84, 52, 7)))
    return {
        "touch_shoot": (128, 128, button(bullet)),
        "touch_zoom": (128, 128, button(reticle)),
        "touch_jump": (128, 128, button(chevron)),
        "touch_block": (128, 128, button(cube)),
        "touch_move_back": (128, 128, union(ring(c, c, 58, 62), scaled(disc(c, c, 58), 0.15), notches)),
        "touch_move_stick": (64, 64, union(disc(32, 32, 28), ring(32, 32, 28, 31))),
        "touch_weapon": (128, 64, minus(rounded(2, 2, 126, 62, 14), scaled(rounded(7, 7, 121, 57, 10), 0.8))),
        "touch_menu": (64, 64, union(rounded(12, 16, 52, 22, 3), rounded(12, 29, 52, 35, 3),
                                     rounded(12, 42, 52, 48, 3))),
        "touch_score": (64, 64, union(disc(15, 19, 4), rounded(24, 16, 54, 22, 3), disc(15, 32, 4),
                                      rounded(24, 29, 50, 35, 3), disc(15, 45, 4), rounded(24, 42, 46, 48, 3))),
        "touch_chat": (128, 128, bubble),
        "bar_menu": (64, 32, rounded(0, 0, 64, 32, 8)),
        "bar_menu_center": (64, 32, rounded(0, 0, 64, 32, 8)),
        "bar_ammo": (64, 32, rounded(0, 0, 64, 32, 6)),
        "bar_health": (64, 32, rounded(0, 0, 64, 32, 6)),
        "ui_back": (32, 32, rounded(0, 0, 32, 32, 10)),
        "eyehide": (64, 64, eye),
    }


def patch_scene(scene):
    genlib.place_components(genlib.root(scene, "Core"), ("ControllTouch",))


def main():
    root = genlib.resources()
    out = os.path.join(root, "gui")
    for name, (w, h, shape) in sorted(pictures().items()):
        genlib.write_png(os.path.join(out, name + ".png"), w, h, render(w, h, shape))
        print(f"gui/{name}.png {w}x{h}")
    genlib.patch_start_scene(root, patch_scene)


if __name__ == "__main__":
    main()
