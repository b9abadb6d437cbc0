#!/usr/bin/env python3
"""Generates the match notices' and the crosshair's pictures and widgets in the start scene.

Pictures (white where a widget tints them):
  gui/hud/indicator       a damage arrow: a red wedge at the top edge of a clear square; the widget
                          turns about its centre, so the wedge points round the screen's middle
  gui/hud/ring            the timer ring of spawn protection and buy time
  gui/hud/icon_protect    the spawn-protection icon (a shield)
  gui/hud/icon_buytime    the buy-time icon (a clock face)
  gui/hud/icon_headshot   the kill feed's head-shot mark (a cross-hair on a circle)
  gui/hud/icon_defuse     the defuse bar's icon (pliers)
  gui/hud/hitmark         the central hit marker: four strokes round a gap
  gui/hud/hitmark_shield  the protected-target marker: a broken ring
  gui/hud/hitmark_s       a shotgun pellet marker: a small cross
  gui/hud/hitmark_obj     the breakable-object marker: a small diamond

Widgets: the children of "CanvasDamage", "Canvas" and "CanvasCrosshair" of
resources/scenes/start.json named in DAMAGE, MARKERS and CROSSHAIR (replaced on each run and put
right after the widgets tools/gen_hud.py makes, so the two run in either order), the canvas
components of "CanvasCrosshair", and the HUDIndicator and HUDCrosshair components of the "HUD"
root. Also the template prefabs/ui/debugweapon.

Standard library only; the output is the same on every run.
Usage: tools/gen_indicators.py [resources folder]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
import gen_hud  # noqa: E402
from gen_hud import box, circle, edge, image, raw_image, rect, text, ui  # noqa: E402

WHITE = (255, 255, 255)

# --- pictures -------------------------------------------------------------------------------------


def indicator(size=128):
    def px(x, y):
        x += 0.5
        y += 0.5
        u = x - 64
        # a wedge from y 4 (tip) to y 22, 40 wide at its base, with a soft glow
        half = (y - 4) / 18 * 20
        d = max(abs(u) - half, 4 - y, y - 22)
        a = edge(d)
        glow = 0.35 * edge(d - 3, 4)
        return (255, 40, 30, 255 * max(a, glow))

    return size, size, px


def ring(size=64):
    def px(x, y):
        r = math.hypot(x + 0.5 - 32, y + 0.5 - 32)
        return (*WHITE, 255 * edge(abs(r - 28) - 3))

    return size, size, px


def icon_protect(size=32):
    def px(x, y):
        x += 0.5
        y += 0.5
        top = box(x, y, 6, 4, 26, 15)
        bottom = max(circle(x, y, 16, 6, 22), y - 29, 15 - y, abs(x - 16) - 10)
        return (*WHITE, 255 * edge(min(top, bottom)))

    return size, size, px


def icon_buytime(size=32):
    def px(x, y):
        x += 0.5
        y += 0.5
        face = abs(circle(x, y, 16, 16, 12)) - 1.5
        hand1 = box(x, y, 15, 7, 17, 17)
        hand2 = box(x, y, 15, 15, 23, 17)
        return (*WHITE, 255 * edge(min(face, hand1, hand2)))

    return size, size, px


def icon_headshot(size=32):
    def px(x, y):
        x += 0.5
        y += 0.5
        r = abs(circle(x, y, 16, 16, 10)) - 1.5
        cross = min(box(x, y, 15, 2, 17, 12), box(x, y, 15, 20, 17, 30), box(x, y, 2, 15, 12, 17),
                    box(x, y, 20, 15, 30, 17))
        return (*WHITE, 255 * edge(min(r, cross)))

    return size, size, px


def icon_defuse(size=32):
    def px(x, y):
        x += 0.5
        y += 0.5
        u, v = x - 16, y - 16
        blades = max(min(abs(u - v), abs(u + v)) / math.sqrt(2) - 2, math.hypot(u, v) - 12)
        grips = min(circle(x, y, 8, 26, 4), circle(x, y, 24, 26, 4))
        return (*WHITE, 255 * edge(min(blades, grips)))

    return size, size, px


def hitmark(size=32):
    def px(x, y):
        u, v = x + 0.5 - 16, y + 0.5 - 16
        r = math.hypot(u, v)
        stroke = min(abs(u - v), abs(u + v)) / math.sqrt(2) - 1.5
        d = max(stroke, 5 - r, r - 14)
        return (*WHITE, 255 * edge(d))

    return size, size, px


def hitmark_shield(size=48):
    def px(x, y):
        u, v = x + 0.5 - 24, y + 0.5 - 24
        r = math.hypot(u, v)
        band = abs(r - 18) - 2
        gap = min(abs(u), abs(v)) - 4  # four gaps on the axes
        return (*WHITE, 255 * edge(max(band, -gap)))

    return size, size, px


def hitmark_s(size=16):
    def px(x, y):
        u, v = x + 0.5 - 8, y + 0.5 - 8
        stroke = min(abs(u - v), abs(u + v)) / math.sqrt(2) - 1.2
        return (*WHITE, 255 * edge(max(stroke, math.hypot(u, v) - 7)))

    return size, size, px


def hitmark_obj(size=24):
    def px(x, y):
        u, v = x + 0.5 - 12, y + 0.5 - 12
        d = abs((abs(u) + abs(v)) / math.sqrt(2) - 6) - 1.5
        return (*WHITE, 255 * edge(d))

    return size, size, px


def all_pictures():
    return {
        "gui/hud/indicator": indicator(),
        "gui/hud/ring": ring(),
        "gui/hud/icon_protect": icon_protect(),
        "gui/hud/icon_buytime": icon_buytime(),
        "gui/hud/icon_headshot": icon_headshot(),
        "gui/hud/icon_defuse": icon_defuse(),
        "gui/hud/hitmark": hitmark(),
        "gui/hud/hitmark_shield": hitmark_shield(),
        "gui/hud/hitmark_s": hitmark_s(),
        "gui/hud/hitmark_obj": hitmark_obj(),
    }


# --- widget trees ---------------------------------------------------------------------------------

LEFT = (0, 0.5)  # children of a row are laid out from its left edge
FEED_FONT = 18


def left(pos, size):
    return rect(LEFT, pos, size, pivot=LEFT)


def death_row():
    return ui("DeathMsg", rect((1, 0.5), (0, 150), (240, 32), pivot=(1, 0.5)),
              [image("gui/hud/bar", (0, 0, 0, 100 / 255))], [
        ui("TextA", left((8, 0), (160, 32)), [text("", FEED_FONT, 3)]),
        ui("Weapon", left((80, 0), (64, 32)), [], [
            ui("Icon", rect((0.5, 0.5), (0, 0), (48, 24)), [image(None, (1, 1, 1, 1))])]),
        ui("IconHS", left((147, 0), (18, 18)), [image("gui/hud/icon_headshot")], active=False),
        ui("TextV", left((168, 0), (160, 32)), [text("", FEED_FONT, 3)]),
        ui("IconW", left((0, 0), (18, 18)), [image("gui/hud/icon_headshot")], active=False),
    ], active=False)


def chat_line():
    return ui("ChatMsg", rect((0, 0), (0, 0), (240, 32), pivot=(0, 0)),
              [image("gui/hud/bar", (0, 0, 0, 100 / 255))], [
        ui("Text", left((8, 0), (160, 32)), [text("", FEED_FONT, 3)]),
        ui("Msg", left((80, 0), (320, 32)), [text("", FEED_FONT, 3)]),
    ], active=False)


def damage_count():
    kill = (1, 1, 1, 0)
    return ui("DmgCount", rect((0.5, 0.5), (80, 60), (80, 32)), [text("0", 26, 4, (0, 0, 0, 1), True)], [
        ui("Num", rect((0.5, 0.5), (-2, 2), (80, 32)), [text("0", 26, 4, (1, 1, 1, 1), True)]),
        ui("Icon", rect((0.5, 0.5), (50, 0), (26, 26)), [image("gui/hud/ki_small", kill)]),
    ], active=False)


def defuse_bar():
    return ui("Defuse", rect((0.5, 0.5), (0, -120), (260, 28)), [image("gui/hud/bar", (0, 0, 0, 150 / 255))], [
        ui("Bar", rect((0.5, 0.5), (16, 0), (210, 10)),
           [image("gui/hud/bar", (1, 0.85, 0.2, 1), imageType=3, fillMethod=0, fillAmount=1)]),
        ui("Icon", rect((0.5, 0.5), (-112, 0), (24, 24)), [image("gui/hud/icon_defuse")]),
    ], active=False)


def damage_tree():
    ring_fill = image("gui/hud/ring", (1, 1, 1, 0.8), imageType=3, fillMethod=1, fillAmount=1)
    return [
        ui("Indicator", rect((0.5, 0.5), (0, 0), (360, 360)), [image("gui/hud/indicator")], active=False),
        ui("Protect_back", rect((0.5, 0.5), (0, -200), (64, 64)), [ring_fill], active=False),
        ui("Protect_icon", rect((0.5, 0.5), (0, -200), (30, 30)), [image("gui/hud/icon_protect")], active=False),
        ui("Buytime_icon", rect((0.5, 0.5), (0, -200), (30, 30)),
           [image("gui/hud/icon_buytime", (1, 235 / 255, 4 / 255, 1))], active=False),
        death_row(),
        ui("ChatZone", rect((0, 1), (40, -266), (480, 160), pivot=(0, 0))),
        chat_line(),
        damage_count(),
        ui("FragMsg", rect((0.5, 0.5), (0, -140), (700, 40)), [], [
            ui("Text", rect((0.5, 0.5), (0, 0), (700, 40)), [text("", 26, 4, bold=True)])], active=False),
        defuse_bar(),
        ui("Error", rect((0.5, 1), (0, -90), (32, 32)), [image("gui/hud/bar", (1, 0.2, 0.2, 0.8))], active=False),
    ]


def marker_tree():
    return [
        ui("Hitmark", rect((0.5, 0.5), (0, 0), (32, 32)), [image("gui/hud/hitmark", (1, 1, 1, 0))]),
        ui("HitmarkShield", rect((0.5, 0.5), (0, 0), (48, 48)), [image("gui/hud/hitmark_shield", (1, 1, 1, 0))]),
        ui("Hitmark_s", rect((0.5, 0.5), (0, 0), (16, 16)), [image("gui/hud/hitmark_s", (1, 0.25, 0, 1))],
           active=False),
        ui("Hitmark_obj", rect((0.5, 0.5), (0, 0), (24, 24)),
           [dict(raw_image((1, 200 / 255, 0, 0)), texture="gui/hud/hitmark_obj")]),
    ]


def crosshair_tree():
    white = "gui/crs/white"
    arm = (1, 1, 1, 1)
    return [
        ui("Crosshair_Up", rect((0.5, 0.5), (0, 20), (4, 20)), [image(white, arm)]),
        ui("Crosshair_Right", rect((0.5, 0.5), (20, 0), (20, 4)), [image(white, arm)]),
        ui("Crosshair_Down", rect((0.5, 0.5), (0, -20), (4, 20)), [image(white, arm)]),
        ui("Crosshair_Left", rect((0.5, 0.5), (-20, 0), (20, 4)), [image(white, arm)]),
        ui("Crosshair_Center", rect((0.5, 0.5), (0, 0), (4, 4)), [image(white, arm)], active=False),
    ]


def debug_weapon():
    return {"name": "debugweapon", "layer": 5, "rect": rect((0.5, 0.5), (-172, 100), (320, 24)),
            "components": [text("", 14, 3, (1, 1, 0.5, 1))]}


def place_after_hud(obj, tree, hud_names):
    """Replaces this tool's children of obj with `tree`, right after the last gen_hud child."""
    names = {t["name"] for t in tree}
    kept = [c for c in obj.get("children", []) if c.get("name") not in names]
    at = 0
    for i, c in enumerate(kept):
        if c.get("name") in hud_names:
            at = i + 1
    obj["children"] = kept[:at] + tree + kept[at:]


def patch_scene(scene):
    hud_canvas = {t["name"] for t in gen_hud.hud_tree()}
    hud_damage = {t["name"] for t in gen_hud.damage_tree()}
    place_after_hud(genlib.root(scene, "CanvasDamage"), damage_tree(), hud_damage)
    place_after_hud(genlib.root(scene, "Canvas"), marker_tree(), hud_canvas)

    cross = genlib.root(scene, "CanvasCrosshair")
    cross["layer"] = 5
    cross["rect"] = rect((0.5, 0.5), (0, 0), (0, 0), stretch=True)
    others = [c for c in cross.get("components", []) if c.get("type") not in ("Canvas", "CanvasScaler")]
    cross["components"] = [{"type": "Canvas", "sortingOrder": 20},
                           {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720],
                            "matchWidthOrHeight": 1}] + others
    place_after_hud(cross, crosshair_tree(), set())

    genlib.place_components(genlib.root(scene, "HUD"), ("HUDIndicator", "HUDCrosshair"), genlib.HUD_COMPONENTS)


def main():
    res = genlib.resources()
    genlib.draw_pictures(res, all_pictures())
    genlib.patch_start_scene(res, patch_scene)
    genlib.write_json(os.path.join(res, "prefabs", "ui", "debugweapon.json"), debug_weapon())


if __name__ == "__main__":
    main()
