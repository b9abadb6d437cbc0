#!/usr/bin/env python3
"""Generates the buy menu's and the team choice's pictures and the buy menu's widgets.

Pictures:
  gui/team_blue, gui/team_red   the team choice's tiles: a team-coloured field with a lighter
                                emblem (a hawk's chevron for the first team, a jay's crest for the
                                second) in its upper part, the middle left clear for the player count
  gui/team_icon_blue, gui/team_icon_red   the same field with the emblem in the middle, for the
                                small team emblems of the end of a match
  gui/drop_icon                 the buy menu's clear button: a white cross
  gui/armor_icon                the armour picture: a white shield
  gui/changeweapons             the swap button: two white arrows, one each way

Widgets: the object "CanvasWeapon" of resources/scenes/start.json gets its canvas components and the
children "Back" (tile panel with the templates wpn_item and wpn_null and the buy, clear and close
buttons) and "Buy" (the choice places wpn0-2, grn0-2, arm0 and the predicted money); the object "HUD"
gets the GUITeam and HUDWeapon components (each in its place of genlib.HUD_COMPONENTS). Only those
nodes are replaced on each run; everything else is kept.
Template: prefabs/uivoxel/Selector, the voxel kind's preset selector with its button "Slot" (rows
w0-w4, each with "icon" and "Text").

Standard library only; the output is the same on every run.
Usage: tools/gen_buy_ui.py [resources folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from gen_hud import box, circle, edge, rect, text, ui  # noqa: E402

# --- pictures -------------------------------------------------------------------------------------


def team_tile(base, light, crest, size=256, scale=1.0, rise=0):
    def px(x, y):
        # A vertical gradient field with a soft frame and the emblem, `scale` of its size and `rise`
        # pixels above the middle.
        t = y / (size - 1)
        r, g, b = (base[i] * (1.1 - 0.35 * t) for i in range(3))
        frame = min(x, y, size - 1 - x, size - 1 - y)
        if frame < 6:
            r, g, b = (c * 0.6 for c in (r, g, b))
        cover = crest((x - size / 2) / scale, (y - size / 2 + rise) / scale)
        r, g, b = (r + (light[i] - r) * cover for i, r in enumerate((r, g, b)))
        return r, g, b, 255
    return size, size, px


def chevron(x, y):
    # Two wings rising from a point below the centre.
    d = abs(abs(x) * 0.6 + y - 10) - 14
    return edge(d) * (1.0 if abs(x) < 80 and y > -60 else 0.0)


def crest(x, y):
    # A round head with a crest of three feathers.
    head = edge(circle(x, y, 0, 20, 42))
    feathers = max(edge(circle(x, y, dx, -40 - abs(dx) * 0.3, 12)) for dx in (-22, 0, 22))
    return max(head, feathers)


def icon(size_x, size_y, shape):
    def px(x, y):
        a = edge(shape(x, y), 1.2)
        return 255, 255, 255, 255 * a
    return size_x, size_y, px


def cross(x, y):
    d1 = abs((x - 32) - (y - 32)) / 1.414
    d2 = abs((x - 32) + (y - 32)) / 1.414
    inside = max(abs(x - 32), abs(y - 32)) - 22
    return max(min(d1, d2) - 5, inside)


def shield(x, y):
    # A flat top and sides narrowing to a point at the bottom.
    top, bottom = 8, 58
    if y < top:
        return top - y
    half = 24 if y < 30 else 24 * (bottom - y) / (bottom - 30)
    return max(abs(x - 32) - half, y - bottom)


def arrows(x, y):
    # Upper arrow points right, lower arrow points left.
    def arrow(y0, right):
        xx = x if right else 127 - x
        shaft = box(xx, y, 16, y0 - 4, 92, y0 + 4)
        head = max(abs(y - y0) - (116 - xx) * 0.7, 88 - xx)
        return min(shaft, head)
    return min(arrow(20, True), arrow(44, False))


def all_pictures():
    return {
        "gui/team_blue": team_tile((40, 90, 190), (150, 200, 255), chevron, scale=0.5, rise=90),
        "gui/team_red": team_tile((190, 70, 40), (255, 190, 140), crest, scale=0.5, rise=90),
        "gui/team_icon_blue": team_tile((40, 90, 190), (150, 200, 255), chevron, size=128, scale=0.5),
        "gui/team_icon_red": team_tile((190, 70, 40), (255, 190, 140), crest, size=128, scale=0.5),
        "gui/drop_icon": icon(64, 64, cross),
        "gui/armor_icon": icon(64, 64, shield),
        "gui/changeweapons": icon(128, 64, arrows),
    }


# --- widgets --------------------------------------------------------------------------------------

TILE = (136, 66)
DARK = (0.1, 0.1, 0.12, 0.85)
TEXT_DARK = (0.12, 0.12, 0.12, 1)


def img(color, sprite=None, raycast=False):
    c = {"type": "Image", "color": list(color), "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    return c


def button():
    return {"type": "Button"}


def tile_template():
    return ui("wpn_item", rect((0.5, 0.5), (0, 0), TILE, pivot=(0, 0.5)),
              [img((200 / 255, 200 / 255, 200 / 255, 1), raycast=True), button()], [
                  ui("icon", rect((0.5, 0.5), (0, -4), (128, 64)), [img((1, 1, 1, 1))]),
                  ui("weaponname", rect((0, 1), (6, -9), (124, 16), pivot=(0, 0.5)),
                     [text("", 12, 3, TEXT_DARK)]),
                  ui("cost", rect((1, 0), (-6, 9), (90, 16), pivot=(1, 0.5)), [text("", 12, 5, TEXT_DARK)]),
              ], active=False)


def empty_template():
    return ui("wpn_null", rect((0.5, 0.5), (0, 0), TILE, pivot=(0, 0.5)), [img((0.3, 0.3, 0.32, 0.6))],
              active=False)


def back_panel():
    return ui("Back", rect((0.5, 0.5), (0, 60), (1020, 380)), [img(DARK)], [
        tile_template(),
        empty_template(),
        ui("btn_buy", rect((0.5, 0.5), (0, 0), TILE, pivot=(0, 0.5)), [img((0.3, 0.7, 0.35, 1), raycast=True),
                                                                       button()],
           [ui("Text", rect((0.5, 0.5), (0, 0), TILE), [text("BUY", 24, 4, bold=True)])]),
        ui("btn_clear", rect((0.5, 0.5), (0, 0), TILE, pivot=(0, 0.5)), [img((0.75, 0.35, 0.3, 1), raycast=True),
                                                                         button()],
           [ui("Image", rect((0.5, 0.5), (0, 0), (44, 44)), [img((1, 1, 1, 1))])]),
        ui("btn_close", rect((1, 1), (0, 6), (44, 44), pivot=(1, 0)), [img((0.75, 0.35, 0.3, 1), raycast=True),
                                                                       button()],
           [ui("Text", rect((0.5, 0.5), (0, 0), (44, 44)), [text("X", 24, 4, bold=True)])]),
    ])


def place(name, x, with_icon=True, active=True):
    children = [ui("icon", rect((0.5, 0.5), (0, 0), (128, 64)), [img((1, 1, 1, 0))])] if with_icon else []
    return ui(name, rect((0.5, 0.5), (x, 0), (144, 76)), [img((0.25, 0.25, 0.28, 1), raycast=True), button()],
              children, active=active)


def buy_bar():
    return ui("Buy", rect((0.5, 0.5), (0, -210), (1020, 96)), [img(DARK)], [
        place("wpn0", -420),
        place("wpn1", -266),
        place("wpn2", -112),
        place("grn0", 42),
        place("grn1", 42, active=False),
        place("grn2", 42, active=False),
        place("arm0", 196, with_icon=False),
        ui("money", rect((0.5, 0.5), (390, 0), (200, 76)), [], [
            ui("cost", rect((0.5, 0.5), (0, 0), (200, 60)), [text("$0", 30, 4, (1, 200 / 255, 0, 1), bold=True)]),
        ]),
    ])


def weapon_canvas_components():
    return [{"type": "Canvas", "sortingOrder": 20},
            {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720],
             "matchWidthOrHeight": 1},
            {"type": "GraphicRaycaster"}]


# HUDWeapon sits on the always-active "HUD" root, not on the canvas it shows and hides: start-up hides
# the canvas before a component on it could wake.
OWN_TYPES = ("Canvas", "CanvasScaler", "GraphicRaycaster", "HUDWeapon")


def selector():
    def row(i, y, h):
        return ui(f"w{i}", rect((0.5, 1), (0, y), (200, h), pivot=(0.5, 1)), [], [
            ui("icon", rect((0.5, 0.5), (0, 6), (120, h - 22)), [img((1, 1, 1, 1))]),
            ui("Text", rect((0.5, 0), (0, 8), (196, 16)), [text("", 12, 4)]),
        ])
    rows = [row(0, -8, 64), row(1, -76, 64), row(2, -144, 64), row(3, -212, 56), row(4, -272, 56)]
    slot = ui("Slot", rect((0.5, 0.5), (0, 0), (216, 340)), [img(DARK, raycast=True), button()], rows)
    return {"name": "Selector", "layer": 5, "rect": rect((0.5, 0.5), (0, 0), (760, 360)),
            "components": [{"type": "HorizontalLayoutGroup", "spacing": 24, "childAlignment": 4,
                            "childControlWidth": False, "childControlHeight": False,
                            "childForceExpandWidth": False, "childForceExpandHeight": False}],
            "children": [slot]}


def patch_scene(scene):
    canvas = genlib.root(scene, "CanvasWeapon")
    canvas["layer"] = 5
    canvas["rect"] = rect((0.5, 0.5), (0, 0), (0, 0), stretch=True)
    others = [c for c in canvas.get("components", []) if c.get("type") not in OWN_TYPES]
    canvas["components"] = weapon_canvas_components() + others
    tree = [back_panel(), buy_bar()]
    names = {t["name"] for t in tree}
    canvas["children"] = tree + [c for c in canvas.get("children", []) if c.get("name") not in names]

    genlib.place_components(genlib.root(scene, "HUD"), ("GUITeam", "HUDWeapon"), genlib.HUD_COMPONENTS)


def main():
    res = genlib.resources()
    genlib.draw_pictures(res, all_pictures())
    genlib.patch_start_scene(res, patch_scene)
    genlib.write_json(os.path.join(res, "prefabs", "uivoxel", "Selector.json"), selector())


if __name__ == "__main__":
    main()
