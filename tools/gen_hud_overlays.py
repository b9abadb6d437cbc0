#!/usr/bin/env python3
"""Generates the HUD's transient overlays and the radar. Output, all under resources/:

  prefabs/ui/ChatField.json   the keyboard chat field: a text input on a background image
  prefabs/Powerup.json        the power-up badge: "Back", "Icon", "Text" and the draining "Bar"
  prefabs/Haste.json          the haste banner (its copies start on the screen's centre line)
  prefabs/hudui/Warmup.json   the warm-up banner; its text is written by the HUD
  prefabs/ui/Stats.json       the FPS and ping line
  prefabs/ui/RadarHolder.json the radar: the map picture "MapTexture", the dot parent
                              "RadarElement" with the hidden dot and bomb templates "playerico" and
                              "bombico", and the followed player's arrow "MyDot", clipped to its frame
  UI/qvc_*_ongui.png          the five power-up icons (armour, damage, health, reload, speed)
  gui/hud/radar_*.png         the radar's frame, arrow (pointing up), dot (pointing right) and bomb
  gui/hud/powerup_bar.png     the badge's bar

It also adds the "Radar" component to the start scene's "HUD" root, leaving every other component
and object alone. Standard library only; the output is the same on every run.
Usage: tools/gen_hud_overlays.py [resources folder]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from gen_hud import WHITE, box, circle, edge, image, rect, text, ui  # noqa: E402

# ------------------------------------------------------------------------------------- pictures


def glyph(shape, size=64, colour=WHITE):
    """A white glyph from a signed distance in 64-pixel units, y down."""

    def px(x, y):
        d = shape((x + 0.5) * 64 / size, (y + 0.5) * 64 / size)
        return (*colour, 255 * edge(d * size / 64))

    return size, size, px


def shield(x, y):
    top = box(x, y, 16, 12, 48, 34)
    point = max(abs(x - 32) - (54 - y) * 0.75, y - 54, 34 - y)
    return min(top, point) if y < 34 else point


def burst(x, y):
    a = math.atan2(y - 32, x - 32)
    r = math.hypot(x - 32, y - 32)
    return r - (16 + 7 * math.cos(8 * a))


def cross(x, y):
    return min(box(x, y, 26, 12, 38, 52), box(x, y, 12, 26, 52, 38))


def reload_arrows(x, y):
    r = math.hypot(x - 32, y - 32)
    a = math.degrees(math.atan2(y - 32, x - 32)) % 360
    arc = abs(r - 16) - 3.5
    gap = 0 if (30 < a < 90 or 210 < a < 270) else 1
    arcs = arc if gap else 10
    # two arrow heads at the ends of the arcs
    heads = min(max(abs(x - 50) - (y - 20) * 0.0 - 7, abs(y - 24) - 7, (x - 50) + (y - 24)),
                max(abs(x - 14) - 7, abs(y - 40) - 7, -(x - 14) - (y - 40)))
    return min(arcs, heads)


def bolt(x, y):
    pts = [(36, 6), (16, 36), (30, 36), (26, 58), (48, 26), (34, 26), (40, 6)]
    return -1 if genlib.inside_polygon(x, y, pts) else 1


def radar_frame(size=128):
    def px(x, y):
        d = box(x + 0.5, y + 0.5, 0, 0, size, size)
        a = edge(abs(d + 2) - 1.5)
        return (*WHITE, 200 * a)

    return size, size, px


def radar_arrow(size=64):
    """The followed player: an arrow pointing up, white with a dark rim."""

    def px(x, y):
        x, y = x + 0.5, y + 0.5
        shape = max(abs(x - 32) - (y - 6) * 0.45, y - 56, -(y - 6) + 0.0)
        notch = -(abs(x - 32) * 0.9 - (y - 44))
        d = max(shape, -notch) if y > 44 else shape
        fill = edge(d + 4)
        rim = edge(d)
        shade = 255 if fill > 0.5 else 30
        return (shade, shade, shade, 255 * rim)

    return size, size, px


def radar_dot(size=32):
    """A teammate: a disc with a point towards the right (its heading when unturned)."""

    def px(x, y):
        x, y = x + 0.5, y + 0.5
        disc = circle(x, y, 14, 16, 10)
        point = max(abs(y - 16) - (30 - x) * 0.55, x - 30, 14 - x)
        d = min(disc, point)
        rim = edge(d)
        shade = 255 if edge(d + 2.5) > 0.5 else 40
        return (shade, shade, shade, 255 * rim)

    return size, size, px


def radar_bomb(size=32):
    def px(x, y):
        r = math.hypot(x + 0.5 - 16, y + 0.5 - 16)
        return (255, 80, 40, 255 * max(edge(r - 7), edge(abs(r - 12) - 1.5)))

    return size, size, px


def solid(size=4):
    return size, size, lambda x, y: (*WHITE, 255)


def all_pictures():
    return {
        "UI/qvc_armorup_ongui": glyph(shield),
        "UI/qvc_damageup_ongui": glyph(burst),
        "UI/qvc_healthup_ongui": glyph(cross),
        "UI/qvc_reloadup_ongui": glyph(reload_arrows),
        "UI/qvc_speedup_ongui": glyph(bolt),
        "gui/hud/radar_frame": radar_frame(),
        "gui/hud/radar_arrow": radar_arrow(),
        "gui/hud/radar_dot": radar_dot(),
        "gui/hud/radar_bomb": radar_bomb(),
        "gui/hud/powerup_bar": solid(),
    }


# ------------------------------------------------------------------------------------- templates

STRETCH = rect((0.5, 0.5), (0, 0), (0, 0), stretch=True)


def chat_field():
    field = {"type": "InputField", "characterLimit": 128, "textComponent": "ChatField/Text"}
    back = image("gui/hud/bar", (0, 0, 0, 200 / 255))
    back["raycastTarget"] = True
    label = text("", 22, 3)
    return ui("ChatField", rect((0.5, 0.5), (0, -274), (640, 44)), [back, field], [
        ui("Text", {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0], "sizeDelta": [-24, -8],
                    "pivot": [0.5, 0.5]}, [label]),
    ])


def powerup():
    bar = image("gui/hud/powerup_bar", (1, 1, 1, 0.9), imageType=3, fillMethod=0, fillOrigin=0, fillAmount=1)
    return ui("Powerup", rect((0.5, 0), (0, 150), (240, 64)), [], [
        ui("Back", STRETCH, [image("gui/hud/bar", (0.5, 0.5, 0.5, 200 / 255))]),
        ui("Icon", rect((0, 0.5), (34, 3), (44, 44)), [image(None)]),
        ui("Text", rect((0, 0.5), (146, 3), (160, 40)), [text("", 26, 3, bold=True)]),
        ui("Bar", rect((0.5, 0), (0, 6), (224, 6)), [bar]),
    ])


def haste():
    return ui("Haste", rect((0.5, 0.5), (0, 160), (520, 72)), [{"type": "UIReset"}], [
        ui("Back", STRETCH, [image("gui/hud/bar", (0.9, 0.45, 0.1, 200 / 255))]),
        ui("Text", STRETCH, [text("HASTE", 40, 4, bold=True)]),
    ])


def warmup():
    return ui("Warmup", rect((0.5, 1), (0, -112), (320, 40)), [image("gui/hud/bar", (0, 0, 0, 120 / 255))], [
        ui("Text", STRETCH, [text("", 24, 4, (1, 200 / 255, 0, 1), bold=True)]),
    ])


def stats():
    return ui("Stats", rect((0, 1), (190, -20), (140, 44), pivot=(0, 1)), [], [
        ui("Text", STRETCH, [text("", 15, 0, (1, 1, 1, 0.85))]),
    ])


def radar_holder():
    dot = ui("playerico", rect((0.5, 0.5), (0, 0), (16, 16)), [image("gui/hud/radar_dot")], active=False)
    bomb = ui("bombico", rect((0.5, 0.5), (0, 0), (18, 18)), [image("gui/hud/radar_bomb")], active=False)
    return ui("RadarHolder", rect((0, 1), (120, -262), (180, 180)),
              [image("gui/hud/bar", (0.08, 0.09, 0.1, 1)), {"type": "RectMask2D"}], [
                  ui("MapTexture", rect((0.5, 0.5), (0, 0), (100, 100)),
                     [{"type": "RawImage", "color": [1, 1, 1, 1], "raycastTarget": False}]),
                  ui("RadarElement", STRETCH, [], [dot, bomb]),
                  ui("MyDot", rect((0.5, 0.5), (0, 0), (22, 22)), [image("gui/hud/radar_arrow")]),
                  ui("Frame", STRETCH, [image("gui/hud/radar_frame")]),
              ])


def templates():
    return {
        "prefabs/ui/ChatField": chat_field(),
        "prefabs/Powerup": powerup(),
        "prefabs/Haste": haste(),
        "prefabs/hudui/Warmup": warmup(),
        "prefabs/ui/Stats": stats(),
        "prefabs/ui/RadarHolder": radar_holder(),
    }


def patch_scene(scene):
    genlib.place_components(genlib.root(scene, "HUD"), ("Radar",), genlib.HUD_COMPONENTS)


def main():
    res = genlib.resources()
    genlib.draw_pictures(res, all_pictures())
    for name, tree in sorted(templates().items()):
        genlib.write_json(os.path.join(res, name + ".json"), tree)
    genlib.patch_start_scene(res, patch_scene)


if __name__ == "__main__":
    main()
