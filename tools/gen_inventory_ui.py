#!/usr/bin/env python3
"""Generates the inventory screen's content:

  scene      scenes/start.json: CanvasMenu/Inventory (the four tab buttons with their underlines, the
             scroll view "Back" with the tile grid "panel" and its scrollbar, the empty-tab message
             "wip", the hidden tile template "Item" with its parts bg, icon, back, label, team,
             select, progress/fill, new and count), the tab marker CanvasMenu/Menu/Inventory/ActiveLine
             and the GUIInv component on the GUI root
  templates  prefabs/inventory/inv_filter_button   the class drop-down with its twelve entries and
                                                   the grouping toggle (on a canvas of its own, so
                                                   the open list lies over the grid)
             prefabs/inventory/craft_item_inv      a craft tab's stack tile
             prefabs/inventory/craft_skin_panel    the craft panel's frame
  pictures   gui/inventory/tile_back, select        the tile's rarity glow and chosen mark (white,
                                                   tinted by the screen)
             gui/avatars/playerskin_0 .. 15         character skin portraits, blue for the first
                                                   team (even ids), orange for the second
             icons/case_NAME                        one icon per case kind of the case registry

The scene's other objects are left as they are; the nodes above are replaced on every run, so the
output is the same each time. Standard library only. Usage: tools/gen_inventory_ui.py [resources folder]
"""

import colorsys
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from genlib import box, circle, minus, union  # noqa: E402
from gen_home_ui import BUTTON, CENTRE, LEFT, PANEL, RIGHT, image, label, node, rect, underline_tab  # noqa: E402
from gen_menu_textures import shape, triangle  # noqa: E402

ROOT = "CanvasMenu/Inventory"
TABS = [("m_weapons", "WEAPONS"), ("m_skins", "SKINS"), ("m_cases", "CASES"), ("m_craft", "CRAFT")]
TILE_BG = (0.11, 0.14, 0.19, 1)
TILE_BACK = (0.32, 0.38, 0.46, 1)
ORANGE = (1, 0.6, 0.1, 1)
# The case kinds of the case registry, in id order, with the colour of their icon.
CASES = ["case_simple", "case_elite", "case_fragile", "case_future", "case_newyear", "case_christmas",
         "case_summer", "case_pumpkin", "case_halloween", "case_military", "case_holiday", "case_santa",
         "case_daily", "case_prime", "case_scary"]
TOP_LEFT = [0, 1]


def raw(colour=(1, 1, 1, 1), raycast=False, texture=None):
    c = {"type": "RawImage", "raycastTarget": raycast, "color": list(colour)}
    if texture:
        c["texture"] = texture
    return c


def tab(i, name, title):
    return node(name, rect(TOP_LEFT, TOP_LEFT, TOP_LEFT, (20 + 180 * i, -16), (170, 56)),
                [image(colour=(0, 0, 0, 0.39215687), raycast=True), {"type": "Button"}], [
                    label("Text", title, (0, 0), (170, 56), 22),
                    node(name + "ActiveLine", rect([0, 0], [1, 0], [0.5, 0], (0, 0), (0, 4)), [image(colour=ORANGE)],
                         active=False)])


def item_template():
    """The whole tile: its parts are found by name, and copied one by one into the paced tiles."""
    top_left, top_right = [0, 1], [1, 1]
    return node("Item", rect(TOP_LEFT, TOP_LEFT, CENTRE, (125, -80), (230, 140)),
                [{"type": "Button"}], [
                    node("bg", rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0)), [raw(TILE_BG, True)]),
                    node("back", rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0)),
                         [raw(TILE_BACK, texture="gui/inventory/tile_back")]),
                    node("icon", rect(CENTRE, CENTRE, CENTRE, (0, 10), (200, 100)), [image()]),
                    node("label", rect([0, 0], [1, 0], [0.5, 0], (0, 4), (-16, 26)),
                         [{"type": "Text", "text": "", "fontSize": 16, "alignment": 3, "raycastTarget": False,
                           "color": [1, 1, 1, 1], "horizontalOverflow": 1}]),
                    node("team", rect(top_left, top_left, top_left, (6, -6), (28, 28)), [raw()]),
                    node("select", rect(top_right, top_right, top_right, (-6, -6), (26, 26)),
                         [image("gui/inventory/select")]),
                    node("progress", rect([0, 0], [1, 0], [0.5, 0], (0, 0), (0, 5)), [image(colour=(0, 0, 0, 0.5))], [
                        node("fill", rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0)),
                             [image(colour=ORANGE, imageType=3, fillMethod=0, fillAmount=0)])]),
                    node("new", rect(top_left, top_left, top_left, (6, -6), (64, 22)), [image(colour=ORANGE)],
                         [label("Text", "NEW", (0, 0), (64, 22), 14)]),
                    # A plain number, so that a tile without a count shows nothing there.
                    label("count", "", (-8, -6), (60, 26), 20, RIGHT, amin=top_right, amax=top_right, pivot=top_right),
                ], active=False)


def inventory_root():
    grid = node("panel", rect([0, 1], [1, 1], [0.5, 1], (-10, 0), (-20, 0)),
                [{"type": "GridLayoutGroup", "cellSize": [265, 161], "spacing": [10, 10]},
                 {"type": "ContentSizeFitter", "verticalFit": 2}])
    scrollbar = node("Scrollbar", rect([1, 0], [1, 1], [1, 0.5], (0, 0), (12, 0)),
                     [image(colour=(1, 1, 1, 0.08), raycast=True),
                      {"type": "Scrollbar", "direction": 2, "value": 1, "handleRect": f"{ROOT}/Back/Scrollbar/Handle"}],
                     [node("Handle", rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0)), [image(colour=(1, 1, 1, 0.35))])])
    back = node("Back", rect([0, 0], [1, 1], CENTRE, (0, -36), (-40, -104)),
                [image(colour=(0, 0, 0, 0.25), raycast=True),
                 {"type": "ScrollRect", "content": f"{ROOT}/Back/panel", "horizontal": False, "vertical": True,
                  "movementType": 2, "verticalScrollbar": f"{ROOT}/Back/Scrollbar"},
                 {"type": "RectMask2D"}], [grid, scrollbar])
    wip = node("wip", rect(CENTRE, CENTRE, CENTRE, (0, -36), (700, 60)), None,
               [label("Text", "", (0, 0), (700, 60), 24, colour=(0.8, 0.82, 0.86, 1))], active=False)
    return node("Inventory", rect([0, 0], [1, 1], CENTRE, (72, 0), (-144, 0)), None,
                [tab(i, n, t) for i, (n, t) in enumerate(TABS)] + [back, wip, item_template()], active=False)


def filter_button():
    r = "inv_filter_button"
    # Entries 7 and 11 have no role and are left out; the list closes up round hidden entries.
    entries = [node(f"Item{i}", rect([0, 1], [1, 1], [0.5, 1], (0, 0), (-8, 38)),
                    [image(colour=BUTTON, raycast=True), {"type": "Button"}],
                    [label("label", "", (12, 0), (260, 38), 18, LEFT, amin=[0, 0.5], amax=[0, 0.5], pivot=[0, 0.5])])
               for i in (10, 0, 1, 2, 3, 4, 5, 6, 8, 9)]
    content = node("Content", rect([0, 0], [1, 0], [0.5, 1], (0, -4), (0, 400)),
                   [image(colour=PANEL, raycast=True),
                    {"type": "VerticalLayoutGroup", "spacing": 2, "padding": [4, 4, 4, 4], "childControlHeight": False,
                     "childForceExpandHeight": False},
                    {"type": "ContentSizeFitter", "verticalFit": 2}], entries)
    caption = node("Text", rect([0, 0], [1, 1], [0, 0.5], (12, 0), (-48, 0)),
                   [{"type": "RectMask2D"},
                    {"type": "UIOversizedTextFX", "_viewport": f"{r}/Dropdown/Text",
                     "_targetText": f"{r}/Dropdown/Text/Label"}],
                   # As wide as its text, so that the scroll knows whether it fits.
                   [node("Label", rect([0, 0], [0, 1], [0, 0.5], (0, 0), (100, 0)),
                         [{"type": "Text", "text": "", "fontSize": 20, "alignment": 3, "raycastTarget": False,
                           "color": [1, 1, 1, 1], "horizontalOverflow": 1},
                          {"type": "ContentSizeFitter", "horizontalFit": 2}])])
    arrow = node("Arrow", rect([1, 0.5], [1, 0.5], [1, 0.5], (-12, 0), (20, 12)), [image("gui/inventory/arrow")])
    dropdown = node("Dropdown", rect([0, 0.5], [0, 0.5], [0, 0.5], (0, 0), (240, 52)),
                    [image(colour=BUTTON, raycast=True), {"type": "Button"}], [caption, arrow, content])
    duples = node("DUPLES", rect([1, 0.5], [1, 0.5], [1, 0.5], (0, 0), (110, 52)),
                  [image(colour=BUTTON, raycast=True), {"type": "Button"}], [label("Text", "GROUP", (0, 0), (110, 52), 18)])
    return node(r, rect([1, 1], [1, 1], [1, 1], (-20, -18), (360, 52)),
                [{"type": "Canvas", "overrideSorting": True, "sortingOrder": 10}, {"type": "GraphicRaycaster"},
                 {"type": "UIInvFilterButton", "_dropList": f"{r}/Dropdown", "_contents": f"{r}/Dropdown/Content",
                  "_duplecat": f"{r}/DUPLES", "selectedOptions": f"{r}/Dropdown/Text/Label"}],
                [dropdown, duples])


def craft_item():
    return node("craft_item_inv", rect(TOP_LEFT, TOP_LEFT, CENTRE, (125, -80), (230, 140)),
                [raw(TILE_BG, True), {"type": "Button"}], [
                    node("bgglow", rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0)), [image("gui/inventory/tile_back")]),
                    node("back", rect([0, 0], [1, 0], [0.5, 0], (0, 0), (0, 6)), [raw()]),
                    node("icon", rect(CENTRE, CENTRE, CENTRE, (0, 12), (200, 100)), [image()]),
                    label("label", "", (0, -52), (220, 24), 14),
                    node("count", rect([1, 1], [1, 1], [1, 1], (-6, -6), (40, 24)), [image(colour=(0, 0, 0, 0.6))],
                         [label("text", "", (0, 0), (40, 24), 16)]),
                ])


def craft_panel():
    return node("craft_skin_panel", rect(CENTRE, CENTRE, CENTRE, (0, 0), (900, 520)), [image(colour=PANEL, raycast=True)],
                [label("Header", "CRAFT", (0, 230), (860, 50), 26)])


def patch_scene(scene):
    gui = genlib.root(scene, "GUI")
    comps = [c for c in gui.get("components", []) if c.get("type") != "GUIInv"]
    # Beside the main menu's own screens; after the home screen, which the inventory's first tab
    # replaces.
    at = next((i + 1 for i, c in enumerate(comps) if c.get("type") == "GUIOptions"), len(comps))
    comps.insert(at, {"type": "GUIInv"})
    gui["components"] = comps
    kids = genlib.root(scene, "CanvasMenu")["children"]
    kids[:] = [c for c in kids if c["name"] != "Inventory"]
    # Before the tab column, so that the tabs stay on top.
    at = next(i for i, c in enumerate(kids) if c["name"] == "Menu")
    kids.insert(at, inventory_root())
    underline_tab(kids, "Inventory")


# ------------------------------------------------------------------------------------- pictures


def tile_back(x, y):
    """White, clear at the top and strongest along the bottom: the rarity glow of a tile."""
    v = (y + 0.5) / 64
    a = max(0.0, v - 0.25) / 0.75
    return (255, 255, 255, round(255 * (0.15 + 0.7 * a * a)))


def layered(size, layers, clip=None):
    """pixel(x, y) of shapes painted in order (the last on top), 2 x 2 samples a pixel; outside
    `clip` clear."""
    def pixel(x, y):
        acc = [0, 0, 0, 0]
        for sy in (0.25, 0.75):
            for sx in (0.25, 0.75):
                u, v = (x + sx) / size, (y + sy) / size
                if clip and not clip(u, v):
                    continue
                for inside, colour in reversed(layers):
                    if inside(u, v):
                        for i in range(3):
                            acc[i] += colour[i]
                        acc[3] += 255
                        break
        if not acc[3]:
            return (0, 0, 0, 0)
        n = acc[3] / 255
        return (round(acc[0] / n), round(acc[1] / n), round(acc[2] / n), round(acc[3] / 4))
    return pixel


def hsv(h, s, v):
    return tuple(round(c * 255) for c in colorsys.hsv_to_rgb(h % 1.0, s, v))


def portrait(n):
    """A soldier's head and shoulders on a round plate in the team's colour; each skin its own
    helmet and mask colours."""
    plate = (40, 110, 210) if n % 2 == 0 else (215, 120, 40)
    hue = n * 0.137
    disc = circle(0.5, 0.5, 0.5)
    layers = [(disc, plate),
              (lambda u, v: (u - 0.5) ** 2 / 0.1 + (v - 0.98) ** 2 / 0.1 < 1, (50, 55, 62)),
              (circle(0.5, 0.44, 0.17), (225, 190, 150)),
              (minus(circle(0.5, 0.40, 0.19), box(0, 0.42, 1, 1)), hsv(hue, 0.45, 0.55)),
              (box(0.36, 0.43, 0.64, 0.5), hsv(hue + 0.5, 0.25, 0.3))]
    return 128, 128, layered(128, layers, disc)


def case_icon(n):
    """A crate seen from the front: lid, body, bands and clasp; a colour per kind."""
    hue = n * 0.071 + 0.05
    dark = hsv(hue, 0.7, 0.45)
    layers = [(box(0.12, 0.3, 0.88, 0.86), hsv(hue, 0.6, 0.8)),
              (union(box(0.12, 0.6, 0.88, 0.63), box(0.12, 0.74, 0.88, 0.77)), dark),
              (box(0.08, 0.22, 0.92, 0.42), dark),
              (box(0.44, 0.36, 0.56, 0.52), (235, 210, 120))]
    return 128, 128, layered(128, layers)


def pictures(res):
    pics = {
        "gui/inventory/tile_back": (64, 64, tile_back),
        "gui/inventory/select": (32, 32, shape(32, union(triangle((0.15, 0.5), (0.4, 0.8), (0.45, 0.62)),
                                                          triangle((0.4, 0.8), (0.9, 0.2), (0.36, 0.62))),
                                               (255, 255, 255, 255))),
        "gui/inventory/arrow": (32, 20, shape(32, triangle((0.15, 0.1), (0.85, 0.1), (0.5, 0.55)), (255, 255, 255, 255))),
    }
    for n in range(16):
        pics[f"gui/avatars/playerskin_{n}"] = portrait(n)
    for n, name in enumerate(CASES):
        pics["icons/" + name] = case_icon(n)
    genlib.draw_pictures(res, pics)


def main():
    res = genlib.resources()
    pictures(res)
    for name, tree in (("inv_filter_button", filter_button()), ("craft_item_inv", craft_item()),
                       ("craft_skin_panel", craft_panel())):
        genlib.write_json(os.path.join(res, "prefabs", "inventory", name + ".json"), tree)
    genlib.patch_start_scene(res, patch_scene)


if __name__ == "__main__":
    main()
