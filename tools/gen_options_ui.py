#!/usr/bin/env python3
"""Generates the options screen: its layout template and the crosshair part sprites.

  prefabs/ui/Options.json           the screen ("CanvasMenu/Options" when placed on the menu canvas):
                                    four tabs, five pages of bars, the crosshair preview, the apply
                                    button
  gui/crs/white                     the plain crosshair part
  gui/crs/crosshair_outline1..5     crosshair parts with a dark outline, 1 to 5 texels wide

Bars follow the slider bar layout the options code reads: "<bar>/Text" (label), "<bar>/Slider"
(with "Background", "Fill Area/Fill", "Handle Slide Area/Handle") and "<bar>/Input" (with "Text" and
"Placeholder"). Standard library only; the output is the same on every run. Usage:
tools/gen_options_ui.py [resources folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402

ORANGE = [1.0, 0.39215687, 0.0, 1.0]
WHITE = [1, 1, 1, 1]
GREY = [0.78, 0.78, 0.78, 1]
PANEL = [0.06, 0.07, 0.09, 0.94]
BAR = [1, 1, 1, 0.06]
BLACK_CHOICE = [0, 0, 0, 1]

ROOT = "Options"


def rect(x, y, w, h, anchor=(0, 1), pivot=None, amax=None):
    """A rect at anchor point `anchor` (or stretched to `amax`), placed by its pivot."""
    pivot = pivot if pivot is not None else anchor
    return {
        "anchorMin": list(anchor),
        "anchorMax": list(amax if amax is not None else anchor),
        "pivot": list(pivot),
        "anchoredPosition": [x, y],
        "sizeDelta": [w, h],
    }


def obj(name, r, components=None, children=None, active=True):
    o = {"name": name, "layer": 5, "rect": r}
    if not active:
        o["active"] = False
    if components:
        o["components"] = components
    if children:
        o["children"] = children
    return o


def image(color, raycast=False, sprite=None):
    c = {"type": "Image", "raycastTarget": raycast, "color": color}
    if sprite:
        c["sprite"] = sprite
    return c


def text(value, size=22, align=3, color=WHITE):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "raycastTarget": False,
            "color": color}


def label(value, x=16, w=330):
    return obj("Text", rect(x, 0, w, 48, (0, 0.5)), [text(value)])


def stretch_text(name, value, size=22, align=4, color=WHITE):
    return obj(name, rect(0, 0, 0, 0, (0, 0), (0.5, 0.5), (1, 1)), [text(value, size, align, color)])


def button(name, x, w, caption, color=BLACK_CHOICE, h=44, anchor=(0, 0.5), caption_name="Text"):
    children = [stretch_text(caption_name, caption)] if caption is not None else None
    return obj(name, rect(x, 0, w, h, anchor), [image(color, True), {"type": "Button"}], children)


def slider_bar(name, y, path, lo, hi, value, whole=False):
    """A labelled slider with its number field; `path` is the bar's path inside the template."""
    slider = obj("Slider", rect(360, 0, 440, 28, (0, 0.5)), [
        {"type": "Slider", "minValue": lo, "maxValue": hi, "value": value, "wholeNumbers": whole,
         "fillRect": path + "/Slider/Fill Area/Fill", "handleRect": path + "/Slider/Handle Slide Area/Handle"},
    ], [
        obj("Background", rect(0, 0, 0, -16, (0, 0), (0.5, 0.5), (1, 1)), [image(GREY, True)]),
        obj("Fill Area", rect(0, 0, 0, -16, (0, 0), (0.5, 0.5), (1, 1)), None, [
            obj("Fill", rect(0, 0, 0, 0, (0, 0), (0.5, 0.5), (0.5, 1)), [image(ORANGE)]),
        ]),
        obj("Handle Slide Area", rect(0, 0, -20, 0, (0, 0), (0.5, 0.5), (1, 1)), None, [
            obj("Handle", rect(0, 0, 20, 0, (0.5, 0), (0.5, 0.5), (0.5, 1)), [image(WHITE)]),
        ]),
    ])
    field = obj("Input", rect(830, 0, 130, 44, (0, 0.5)), [
        image([0, 0, 0, 0.6], True),
        {"type": "InputField", "contentType": 3, "characterLimit": 12, "textComponent": path + "/Input/Text",
         "placeholder": path + "/Input/Placeholder"},
    ], [
        stretch_text("Text", "", 22, 4),
        stretch_text("Placeholder", "", 22, 4, [1, 1, 1, 0.8]),
    ])
    return obj(name, rect(0, y, 980, 56), [image(BAR)], [label(""), slider, field])


def arrows_bar(name, y):
    """A label, a left and a right arrow and the value between them."""
    return obj(name, rect(0, y, 980, 56), [image(BAR)], [
        label(""),
        button("Left", 360, 56, "<", ORANGE),
        obj("Input", rect(428, 0, 300, 44, (0, 0.5)), [image([0, 0, 0, 0.6])], [stretch_text("Text", "")]),
        button("Right", 740, 56, ">", ORANGE),
    ])


def choice_bar(name, y, first, second):
    return obj(name, rect(0, y, 980, 56), [image(BAR)], [
        label(""),
        button(first, 360, 250, ""),
        button(second, 630, 250, ""),
    ])


def edit_bar(name, y):
    return obj(name, rect(0, y, 980, 56), [image(BAR)], [label(""), button("Input", 360, 250, "", ORANGE)])


def page(name, bars, extra=None, components=None):
    return obj(name, rect(20, -96, 1060, 520), components, bars + (extra or []), active=False)


COLOURS = [
    [1, 1, 1, 1], [1, 0, 0, 1], [1, 0, 1, 1], [0.19607843, 0.19607843, 1, 1], [0, 1, 0.88235295, 1],
    [0, 1, 0, 1], [1, 1, 0, 1], [1, 0.6666667, 0, 1], [0, 0, 0, 1],
]


def crosshair_page():
    base = ROOT + "/b_crosshair/panel/"
    form = obj("bar0", rect(0, 0, 700, 56), [image(BAR)], [label("", 16, 240)] + [
        obj(f"Cross{i}", rect(260 + i * 140, 0, 120, 44, (0, 0.5)), [image(BLACK_CHOICE, True), {"type": "Button"}],
            [stretch_text("Text", ["+", "+ .", "."][i], 26)])
        for i in range(3)
    ])
    mode = obj("bar1", rect(0, -60, 700, 56), [image(BAR)], [
        label("", 16, 240),
        button("Dynamic", 260, 200, ""),
        button("Static", 480, 200, ""),
    ])
    sliders = []
    ranges = [(1, 20, 4), (0, 60, 20), (0, 60, 20), (0, 5, 0)]
    for i, (lo, hi, v) in enumerate(ranges):
        bar = slider_bar(f"bar{i + 2}", -120 - 60 * i, base + f"bar{i + 2}", lo, hi, v, True)
        sliders.append(narrow(bar))
    colours = obj("bar6", rect(0, -360, 700, 56), [image(BAR)], [
        label("", 16, 240),
        obj("panel", rect(260, 0, 430, 44, (0, 0.5)), None, [
            obj(f"Color{i}", rect(i * 48, 0, 40, 40, (0, 0.5)), [image(c, True), {"type": "Button"}])
            for i, c in enumerate(COLOURS)
        ]),
    ])
    alpha = narrow(slider_bar("bar7", -420, base + "bar7", 0, 100, 100, True))
    panel = obj("panel", rect(0, 0, 700, 480), [{"type": "ContentSizeFitter"}],
                [form, mode] + sliders + [colours, alpha])
    parts = [
        obj("Crosshair_Up", rect(0, 20, 4, 20, (0.5, 0.5), (0.5, 0)), [image(WHITE, False, "gui/crs/white")]),
        obj("Crosshair_Right", rect(20, 0, 20, 4, (0.5, 0.5), (0, 0.5)), [image(WHITE, False, "gui/crs/white")]),
        obj("Crosshair_Down", rect(0, -20, 4, 20, (0.5, 0.5), (0.5, 1)), [image(WHITE, False, "gui/crs/white")]),
        obj("Crosshair_Left", rect(-20, 0, 20, 4, (0.5, 0.5), (1, 0.5)), [image(WHITE, False, "gui/crs/white")]),
        obj("Crosshair_Center", rect(0, 0, 4, 4, (0.5, 0.5)), [image(WHITE, False, "gui/crs/white")], active=False),
    ]
    preview = obj("preview", rect(-10, -10, 300, 300, (1, 1)), [image([0.25, 0.3, 0.35, 1])], parts)
    return obj("b_crosshair", rect(20, -96, 1060, 520), [
        {"type": "RectMask2D"},
        {"type": "ScrollRect", "content": ROOT + "/b_crosshair/panel", "viewport": ROOT + "/b_crosshair",
         "horizontal": False, "vertical": True},
    ], [panel, preview], active=False)


def narrow(bar):
    """A slider bar fitted into the crosshair panel beside the preview."""
    bar["rect"]["sizeDelta"][0] = 700
    for child in bar["children"]:
        if child["name"] == "Text":
            child["rect"]["sizeDelta"][0] = 240
        elif child["name"] == "Slider":
            child["rect"]["anchoredPosition"][0] = 260
            child["rect"]["sizeDelta"][0] = 300
        elif child["name"] == "Input":
            child["rect"]["anchoredPosition"][0] = 580
            child["rect"]["sizeDelta"][0] = 100
    return bar


def layout():
    tabs = []
    for i, (name, title) in enumerate([("m_control", "CONTROLS"), ("m_game", "GAME"), ("m_video", "VIDEO"),
                                       ("m_audio", "AUDIO")]):
        tabs.append(obj(name, rect(20 + i * 270, -16, 260, 64), [image([0, 0, 0, 0.39215687], True),
                                                                {"type": "Button"}], [
            stretch_text("Title", title, 24),
            obj(name + "ActiveLine", rect(0, 0, 0, 5, (0, 0), (0.5, 0), (1, 0)), [image(ORANGE)], active=False),
        ]))
    def sliders(page_name, count, ranges):
        return [slider_bar(f"bar{i}", -64 * i, f"{ROOT}/{page_name}/bar{i}", *ranges[i]) for i in range(count)]
    control = page("b_control", sliders("b_control", 4, [(0, 200, 10), (0, 200, 10), (0, 100, 10), (0, 100, 5)]))
    game = page("b_game", [
        edit_bar("bar0", 0),
        edit_bar("bar1", -64),
        choice_bar("bar2", -128, "Static", "Dynamic"),
        choice_bar("bar3", -192, "RightHand", "LeftHand"),
        arrows_bar("bar4", -256),
    ])
    video = page("b_video", [slider_bar("bar0", 0, ROOT + "/b_video/bar0", 25, 100, 50), arrows_bar("bar1", -64)])
    audio = page("b_audio", [slider_bar("bar0", 0, ROOT + "/b_audio/bar0", 0, 10, 5), arrows_bar("bar1", -64)])
    for p in (control, game, video, audio):
        p.setdefault("components", []).append({"type": "ContentSizeFitter"})
    confirm = obj("Buttons", rect(-20, 20, 240, 60, (1, 0)), None, [
        obj("Confirm", rect(0, 0, 240, 60, (0, 0)), [image(ORANGE, True), {"type": "Button"}],
            [stretch_text("Text", "APPLY", 26)], active=False),
    ])
    # The page area that panels from elsewhere (the account panel) are placed into.
    back = obj("Back", rect(20, -96, 1060, 520))
    return obj(ROOT, rect(80, 0, 1100, 680, (0.5, 0.5)), [image(PANEL, True)],
               tabs + [control, game, video, audio, crosshair_page(), back, confirm])


def outline_sprite(width):
    """White inside, a dark edge `width` texels wide; tinted by the crosshair colour when drawn."""
    size = 16
    def pixel(x, y):
        edge = min(x, y, size - 1 - x, size - 1 - y)
        if edge < width:
            return (40, 40, 40, 255)
        return (255, 255, 255, 255)
    return size, pixel


def main():
    res = genlib.resources()
    genlib.write_json(os.path.join(res, "prefabs", "ui", "Options.json"), layout())
    genlib.draw_png(os.path.join(res, "gui", "crs", "white.png"), 8, 8, lambda x, y: (255, 255, 255, 255))
    for w in range(1, 6):
        size, pixel = outline_sprite(w)
        genlib.draw_png(os.path.join(res, "gui", "crs", f"crosshair_outline{w}.png"), size, size, pixel)


if __name__ == "__main__":
    main()
