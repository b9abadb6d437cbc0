#!/usr/bin/env python3
"""Generates the match hub's banners and the control camera's smoke overlay. Output, all under
resources/:

  prefabs/ui/GameMode.json     the game-mode banner: an icon "Icon" over a strip "RawImage" that holds
                               the mode's title "Text" and two cover bars "LeftImage"/"RightImage"
  prefabs/ui/roundend.json     the round-end banner: the same icon and strip (the winner's line in
                               "RawImage/Text") and the reason line "TextWin" with its lighter top
                               copy "TextWin/Text" (the parent reads as the drop shadow)
  gui/gm/gamemode_CODE.png     one 128 x 128 icon per game mode code
  gui/gm/banner_strip.png      the strip's backdrop: dark in the middle, fading out at both ends
  gui/gm/roundend_icon.png     the round banner's own icon, shown when no team won
  icons/team_stormjay_icon.png, icons/team_ironhawk_icon.png
                               the team icons, white, for the code to tint in the team's colour
  prefabs/smoke/Quad.json      the smoke overlay in front of the camera with its "Fill" child
  materials/smoke_fill.json    the fill's material (alpha-blended grey)

The banners are laid out on the 720-line HUD canvas, anchored to the top centre. Standard library
only; the output is the same on every run. Usage: tools/gen_hud_banners.py [resources folder]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from genlib import box, circle, minus, poly, ring  # noqa: E402

# ------------------------------------------------------------------------------------- pictures


def icon(path, layers, size=128, samples=4):
    """layers: [(shape, (r, g, b, a))], later ones on top; anti-aliased by supersampling."""

    def pixel(px, py):
        acc = [0.0, 0.0, 0.0, 0.0]
        for sy in range(samples):
            for sx in range(samples):
                x = (px + (sx + 0.5) / samples) / size
                y = (py + (sy + 0.5) / samples) / size
                col = (0.0, 0.0, 0.0, 0.0)
                for shape, c in layers:
                    if shape(x, y):
                        col = c
                # premultiplied accumulation
                acc[0] += col[0] * col[3]
                acc[1] += col[1] * col[3]
                acc[2] += col[2] * col[3]
                acc[3] += col[3]
        n = samples * samples
        a = acc[3] / n
        if a <= 0:
            return (0.0, 0.0, 0.0, 0.0)
        return (acc[0] / acc[3], acc[1] / acc[3], acc[2] / acc[3], a)

    genlib.draw_png(path, size, size, pixel, scale=255)


WHITE = (1.0, 1.0, 1.0, 1.0)
DARK = (0.08, 0.09, 0.11, 1.0)
BACK = (0.12, 0.14, 0.18, 0.85)
EDGE = (0.9, 0.92, 0.95, 1.0)


def badge(color, *marks):
    """A round badge: dark disc, light rim, the marks in `color` on top."""
    layers = [(circle(0.5, 0.5, 0.47), EDGE), (circle(0.5, 0.5, 0.42), BACK)]
    layers += [(m, color) for m in marks]
    return layers


def mode_icons(res):
    orange = (1.0, 0.62, 0.18, 1.0)
    blue = (0.3, 0.68, 1.0, 1.0)
    red = (0.95, 0.25, 0.2, 1.0)
    green = (0.45, 1.0, 0.2, 1.0)
    yellow = (1.0, 0.85, 0.25, 1.0)
    shapes = {
        # two teams: two overlapping rounds
        "tdm": [(circle(0.5, 0.5, 0.47), EDGE), (circle(0.5, 0.5, 0.42), BACK),
                (circle(0.4, 0.5, 0.2), orange), (circle(0.6, 0.5, 0.2), blue),
                (minus(circle(0.6, 0.5, 0.2), circle(0.4, 0.5, 0.24)), blue)],
        # a scope's reticle
        "sniper": badge(WHITE, ring(0.5, 0.5, 0.22, 0.27), box(0.485, 0.18, 0.515, 0.4),
                        box(0.485, 0.6, 0.515, 0.82), box(0.18, 0.485, 0.4, 0.515),
                        box(0.6, 0.485, 0.82, 0.515), circle(0.5, 0.5, 0.035)),
        # a round bomb with its fuse
        "bomb": badge(red, circle(0.47, 0.56, 0.22), poly((0.55, 0.3), (0.62, 0.24), (0.72, 0.34), (0.65, 0.4)),
                      circle(0.74, 0.24, 0.05)),
        # a pistol and a step arrow
        "gungame": badge(yellow, poly((0.22, 0.38), (0.72, 0.38), (0.72, 0.5), (0.46, 0.5), (0.42, 0.72),
                                      (0.3, 0.72), (0.34, 0.5), (0.22, 0.5)),
                         poly((0.62, 0.56), (0.8, 0.56), (0.71, 0.72))),
        # a range target
        "poligon": badge(WHITE, ring(0.5, 0.5, 0.3, 0.35), ring(0.5, 0.5, 0.16, 0.21), circle(0.5, 0.5, 0.08)),
        # nothing to say: an empty badge
        "null": [(ring(0.5, 0.5, 0.42, 0.47), (0.6, 0.62, 0.66, 0.6))],
        # a green head with dark eyes
        "zdm": badge(green, circle(0.5, 0.46, 0.24), box(0.38, 0.6, 0.62, 0.74)),
        # a hawk's spread wings
        "ironhawk": badge(blue, poly((0.5, 0.36), (0.86, 0.26), (0.7, 0.46), (0.56, 0.5), (0.5, 0.74),
                                     (0.44, 0.5), (0.3, 0.46), (0.14, 0.26))),
    }
    # the head's eyes
    shapes["zdm"].append((circle(0.59, 0.45, 0.06), BACK))
    shapes["zdm"].append((circle(0.41, 0.45, 0.06), BACK))
    for code, layers in shapes.items():
        icon(os.path.join(res, "gui", "gm", f"gamemode_{code}.png"), layers)

    # The team icons are white so that the banner can tint them.
    icon(os.path.join(res, "icons", "team_stormjay_icon.png"),
         [(poly((0.56, 0.08), (0.24, 0.56), (0.46, 0.56), (0.38, 0.92), (0.76, 0.4), (0.54, 0.4),
                (0.66, 0.08)), WHITE)])
    icon(os.path.join(res, "icons", "team_ironhawk_icon.png"),
         [(poly((0.5, 0.3), (0.96, 0.14), (0.74, 0.44), (0.56, 0.5), (0.5, 0.86), (0.44, 0.5),
                (0.26, 0.44), (0.04, 0.14)), WHITE)])
    # The round banner's own icon: a gold star.
    star = []
    for i in range(10):
        r = 0.44 if i % 2 == 0 else 0.19
        a = -math.pi / 2 + i * math.pi / 5
        star.append((0.5 + r * math.cos(a), 0.53 + r * math.sin(a)))
    icon(os.path.join(res, "gui", "gm", "roundend_icon.png"), [(poly(*star), yellow)])

    def strip(x, y):
        t = abs((x + 0.5) / 256.0 - 0.5) * 2.0  # 0 in the middle, 1 at the ends
        a = 0.8 * min(1.0, (1.0 - t) / 0.3)
        return (0.05, 0.06, 0.08, a)

    genlib.draw_png(os.path.join(res, "gui", "gm", "banner_strip.png"), 256, 16, strip, scale=255)


# ------------------------------------------------------------------------------------ templates


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5), stretch=False):
    if stretch:
        return {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": list(pos),
                "sizeDelta": list(size), "pivot": [0.5, 0.5]}
    return {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
            "sizeDelta": list(size), "pivot": list(pivot)}


def text(content, size, color, bold=True):
    return {"type": "Text", "text": content, "fontSize": size, "fontStyle": 1 if bold else 0, "alignment": 4,
            "color": list(color), "raycastTarget": False, "horizontalOverflow": 1}


def ui(name, r, components=(), children=()):
    o = {"name": name, "layer": 5, "rect": r}
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def strip_object(title):
    """The strip: its backdrop, the title and the two bars that cover it until they fold away."""
    bar = (1.0, 1.0, 1.0, 0.9)
    return ui("RawImage", rect(pos=(0, -124), size=(760, 58), anchor=(0.5, 1), pivot=(0.5, 0.5)),
              [{"type": "RawImage", "texture": "gui/gm/banner_strip", "raycastTarget": False}],
              [ui("Text", rect(size=(-40, 0), stretch=True), [text(title, 34, (1, 1, 1, 1))]),
               ui("LeftImage", rect(pos=(-190, 0), size=(380, 58)),
                  [{"type": "Image", "color": list(bar), "raycastTarget": False}]),
               ui("RightImage", rect(pos=(190, 0), size=(380, 58)),
                  [{"type": "Image", "color": list(bar), "raycastTarget": False}])])


def icon_object(texture):
    return ui("Icon", rect(pos=(0, -8), size=(84, 84), anchor=(0.5, 1), pivot=(0.5, 1)),
              [{"type": "RawImage", "texture": texture, "raycastTarget": False}])


def templates(res):
    gamemode = ui("GameMode", rect(pos=(0, -110), size=(760, 160), anchor=(0.5, 1), pivot=(0.5, 1)), [],
                  [icon_object("gui/gm/gamemode_null"), strip_object("")])
    roundend = ui("roundend", rect(pos=(0, -150), size=(760, 210), anchor=(0.5, 1), pivot=(0.5, 1)), [],
                  [icon_object("gui/gm/roundend_icon"), strip_object(""),
                   ui("TextWin", rect(pos=(2, -180), size=(760, 40), anchor=(0.5, 1)),
                      [text("", 26, (0, 0, 0, 0.7))],
                      [ui("Text", rect(pos=(-2, 2), stretch=True, size=(0, 0)),
                          [text("", 26, (1.0, 0.93, 0.7, 1))])])])
    smoke = {"name": "Quad", "children": [
        {"name": "Fill", "components": [{"type": "MeshFilter", "mesh": "Quad"},
                                        {"type": "MeshRenderer", "materials": ["materials/smoke_fill"]}]}]}
    fill = {"shader": "Particles/Alpha Blended", "properties": {"_TintColor": [0.5, 0.5, 0.5, 0.5]}}
    for rel, data in (("prefabs/ui/GameMode.json", gamemode), ("prefabs/ui/roundend.json", roundend),
                      ("prefabs/smoke/Quad.json", smoke), ("materials/smoke_fill.json", fill)):
        genlib.write_json(os.path.join(res, rel), data)


def main():
    res = genlib.resources()
    mode_icons(res)
    templates(res)


if __name__ == "__main__":
    main()
