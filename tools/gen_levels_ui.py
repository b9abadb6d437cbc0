#!/usr/bin/env python3
"""Generates what the weapon preview's level track and attachment editor need:

  pictures   icons/weapon_level, icons/player_level  the requirement icons (a gun badge, a star badge)
             gui/img_circle32                        the dot at either end of a connector line
  templates  prefabs/inventory/weapon_scroll_progress  the level strip: a scroll view with the empty
                                                       rect "scrollnull" and the content
                                                       "CONTENT_ATTACH" holding the hidden tile "attach"
             prefabs/ui/ub_selector                  the unlock bar's currency / gear switch
             prefabs/ui/ub_button                    the gear coin shown inside the buy button
             prefabs/inventory/weapon_panel_attach   one slot panel with its hidden entry template
             prefabs/inventory/weapon_panel_ttx      the stats panel with its hidden bar "BarExample"
             prefabs/inventory/weapon_preview_equip  the equip bar: the weapon's name and a slider

The output is the same on every run. Standard library only.
Usage: tools/gen_levels_ui.py [resources folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from genlib import box, circle, minus, ring, union  # noqa: E402
from gen_home_ui import CENTRE, LEFT, MID, RIGHT, image, label, node, rect, text  # noqa: E402
from gen_menu_textures import shape, triangle  # noqa: E402

WHITE = (255, 255, 255, 255)
ORANGE = (225 / 255, 75 / 255, 0, 1)
DARK = (0.05, 0.07, 0.1, 0.85)
GREY = (0.7, 0.75, 0.8, 1)
TL = [0, 1]
BL = [0, 0]
TOP = [0.5, 1]
STRETCH = ([0, 0], [1, 1])


# ---- pictures ----

def pictures(res):
    def out(name):
        return os.path.join(res, name + ".png")
    # The price icons of a level are the shop's coins (icons/coin_hard, icons/coin_soft).
    # A pistol's outline on a round badge, and a star on one.
    gun = union(box(0.22, 0.55, 0.8, 0.68), box(0.25, 0.3, 0.4, 0.58))
    genlib.draw_png(out("icons/weapon_level"), 32, 32,
                    shape(32, minus(circle(0.5, 0.5, 0.46), gun), (90, 160, 230, 255)))
    star = union(triangle((0.5, 0.12), (0.62, 0.45), (0.38, 0.45)), triangle((0.12, 0.42), (0.88, 0.42), (0.5, 0.66)),
                 triangle((0.5, 0.58), (0.8, 0.88), (0.2, 0.88)))
    genlib.draw_png(out("icons/player_level"), 32, 32,
                    shape(32, minus(circle(0.5, 0.5, 0.46), star), (200, 120, 230, 255)))
    genlib.draw_png(out("gui/img_circle32"), 32, 32, shape(32, circle(0.5, 0.5, 0.46), WHITE))


# ---- templates ----

def raw(name, tex, pos, size, amin=CENTRE, amax=CENTRE, pivot=CENTRE, colour=(1, 1, 1, 1), active=True):
    c = {"type": "RawImage", "raycastTarget": False, "color": list(colour)}
    if tex:
        c["texture"] = tex
    return node(name, rect(amin, amax, pivot, pos, size), [c], active=active)


def scroll_progress():
    # One tile is 100 wide; a row is 100 high, the free row below the prime row.
    tile = node("attach", rect(BL, BL, BL, (0, 0), (96, 96)),
                [image(colour=(0, 0, 0, 0), raycast=True), {"type": "Button"}], [
        node("bg", rect(*STRETCH, CENTRE, (0, 0), (-4, -4)), [image(colour=(50 / 255, 75 / 255, 100 / 255, 150 / 255))]),
        node("line", rect([1, 0.5], [1, 0.5], [0, 0.5], (-2, 0), (12, 4)), [image(colour=GREY)]),
        raw("icon", None, (0, 8), (72, 48)),
        node("cost", rect([0.5, 0], [0.5, 0], [0.5, 0], (-16, 6), (18, 18)),
             [{"type": "RawImage", "raycastTarget": False, "color": [1, 1, 1, 1], "texture": "icons/coin_soft"}], [
            label("text", "", (22, 0), (60, 20), 14, LEFT, amin=[0, 0.5], amax=[0, 0.5], pivot=[0, 0.5])]),
        raw("lock", "gui/home/lock", (-30, 30), (24, 24)),
        node("curr", rect([0.5, 1], [0.5, 1], [0.5, 1], (0, -2), (60, 6)), [image(colour=ORANGE)]),
        label("label", "", (0, -70), (180, 24), 16, MID),
        label("lvl", "", (0, 0), (90, 40), 26, MID, GREY),
    ], active=False)
    content = node("CONTENT_ATTACH", rect(BL, BL, BL, (0, 0), (10, 200)), None, [tile])
    return node("weapon_scroll_progress", rect([0, 0], [1, 0], [0.5, 0], (0, 20), (-80, 210)),
                [image(colour=(0, 0, 0, 0.25), raycast=True), {"type": "RectMask2D"},
                 {"type": "ScrollRect", "content": "weapon_scroll_progress/CONTENT_ATTACH", "horizontal": True,
                  "vertical": False, "movementType": 2}],
                [node("scrollnull", rect(BL, BL, BL, (0, 0), (0, 0))), content])


def ub_selector():
    def cost(name, x, tex):
        return node(name, rect(CENTRE, CENTRE, CENTRE, (x, 0), (96, 36)), None, [
            raw("icon", tex, (-28, 0), (24, 24)),
            label("text", "", (12, 0), (60, 30), 18, LEFT)])
    return node("ub_selector", rect(CENTRE, CENTRE, CENTRE, (0, -140), (200, 40)),
                [image(colour=(1, 1, 1, 0.08), raycast=True)], [
        node("active", rect(CENTRE, CENTRE, CENTRE, (-50, 0), (100, 40)), [image(colour=(1, 0.39, 0, 0.5))]),
        cost("cost0", -50, "icons/coin_soft"), cost("cost1", 50, "icons/coin_gear")])


def ub_button():
    return raw("ub_button", "icons/coin_soft", (0, 0), (28, 28))


def panel_attach():
    r = "weapon_panel_attach"
    entry = node("element", rect(TOP, TOP, TOP, (0, -65), (200, 60)),
                 [image(colour=(0.12, 0.15, 0.2, 0.95), raycast=True), {"type": "Button"},
                  {"type": "UIWeaponAttachPanelElement", "_icon": f"{r}/holder/element/icon",
                   "_name": f"{r}/holder/element/name", "_lockedImage": f"{r}/holder/element/lock",
                   "_selectedIndicator": f"{r}/holder/element/selected", "_mainButton": f"{r}/holder/element"}], [
        node("selected", rect(*STRETCH, CENTRE, (0, 0), (0, 0)), [image(colour=(1, 0.39, 0, 0.35))]),
        raw("icon", None, (-62, 0), (64, 44)),
        label("name", "", (34, 0), (124, 52), 16, LEFT),
        raw("lock", "gui/home/lock", (80, 16), (20, 20)),
    ], active=False)
    # Placed from the screen's middle: the five make an arc over the weapon, lists dropping over it.
    return node(r, rect(CENTRE, CENTRE, [0.5, 0], (0, 0), (200, 84)), [{
        "type": "UIWeaponAttachPanel", "_activeHead": f"{r}/head", "_activeText": f"{r}/button/text",
        "_activeIcon": f"{r}/button/icon", "_selfImage": f"{r}/self", "_activeButton": f"{r}/button",
        "_elementsHolder": f"{r}/holder", "_elementReference": f"{r}/holder/element"}], [
        label("head", "", (0, 0), (200, 22), 15, LEFT, ORANGE, amin=TL, amax=TL, pivot=TL),
        node("button", rect(BL, [1, 0], [0.5, 0], (0, 0), (0, 60)),
             [image(colour=DARK, raycast=True), {"type": "Button"}], [
            raw("icon", "gui/home/icon_info", (-62, 0), (40, 40), colour=(1, 1, 1, 0.5)),
            label("text", "", (34, 0), (124, 52), 16, LEFT)]),
        node("self", rect([0, 0], [0, 0], CENTRE, (10, 5), (12, 12)), [image(colour=(1, 1, 1, 0))]),
        node("holder", rect([0.5, 0], [0.5, 0], TOP, (0, 0), (200, 10)), None, [entry], active=False),
    ])


def panel_ttx():
    bar = node("BarExample", rect(TL, TL, TL, (0, 0), (300, 34)), None, [
        label("textLabel", "", (0, 0), (110, 30), 15, LEFT, amin=[0, 0.5], amax=[0, 0.5], pivot=[0, 0.5]),
        node("Slider", rect([0, 0.5], [0, 0.5], [0, 0.5], (112, 0), (140, 8)),
             [{"type": "Slider", "maxValue": 100, "fillRect": "weapon_panel_ttx/BarExample/Slider/Fill",
               "interactable": False}], [
            node("back", rect(*STRETCH, CENTRE, (0, 0), (0, 0)), [image(colour=(1, 1, 1, 0.15))]),
            node("Fill", rect(*STRETCH, CENTRE, (0, 0), (0, 0)), [image(colour=(1, 1, 1, 0.9))]),
            node("addSlider", rect(*STRETCH, CENTRE, (0, 0), (0, 0)),
                 [{"type": "Slider", "maxValue": 100, "interactable": False}]),
            node("delSlider", rect(*STRETCH, CENTRE, (0, 0), (0, 0)),
                 [{"type": "Slider", "maxValue": 100, "interactable": False}])]),
        label("textInt", "", (0, 0), (44, 30), 15, RIGHT, amin=[1, 0.5], amax=[1, 0.5], pivot=[1, 0.5]),
    ])
    return node("weapon_panel_ttx", rect([1, 0], [1, 0], [1, 0], (-30, 256), (300, 120)),
                [image(colour=(0, 0, 0, 0)),
                 {"type": "VerticalLayoutGroup", "spacing": 4, "childControlWidth": False,
                  "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}],
                [bar])


def preview_equip():
    return node("weapon_preview_equip", rect([0, 1], [0, 1], [0, 1], (140, -24), (300, 60)), None, [
        label("wName", "", (0, 0), (300, 26), 18, LEFT, amin=TL, amax=TL, pivot=TL),
        node("Slider", rect([0, 0], [0, 0], [0, 0], (0, 0), (0, 32)),
             [{"type": "Slider", "maxValue": 0, "wholeNumbers": True,
               "fillRect": "weapon_preview_equip/Slider/Fill Area/Fill", "interactable": False}], [
            node("back", rect(*STRETCH, CENTRE, (0, 0), (0, 0)), [image(colour=(1, 1, 1, 0.12))]),
            node("Fill Area", rect(*STRETCH, CENTRE, (0, 0), (0, 0)), None, [
                node("Fill", rect(*STRETCH, CENTRE, (0, 0), (0, 0)), [image(colour=ORANGE)])])]),
    ])


def main():
    res = genlib.resources()
    pictures(res)
    for path, data in [("prefabs/inventory/weapon_scroll_progress", scroll_progress()),
                       ("prefabs/ui/ub_selector", ub_selector()), ("prefabs/ui/ub_button", ub_button()),
                       ("prefabs/inventory/weapon_panel_attach", panel_attach()),
                       ("prefabs/inventory/weapon_panel_ttx", panel_ttx()),
                       ("prefabs/inventory/weapon_preview_equip", preview_equip())]:
        genlib.write_json(os.path.join(res, path + ".json"), data)


if __name__ == "__main__":
    main()
