#!/usr/bin/env python3
"""Generates the touch-layout editor's panel and its selection frame.

  prefabs/ui/CanvasEdit.json   the panel the editor places on the match canvas as "CanvasEdit":
                               three slider bars "barsize" (25..200 %), "baralpha" (0..100 %) and
                               "barback" (0..100 %), the style group "barstyle" (label "Text" and
                               "Button0".."Button2", each with a "Text"), and the "save" and "reset"
                               buttons (each with a "Text")
  gui/ui_select                the selection frame: a white rounded outline, drawn sliced and
                               tinted yellow by the editor

The slider bars use the options screen's bar layout ("Text", "Slider", "Input"), built by the
options generator's own function, so both screens read their bars the same way. Standard library
only; the output is the same on every run. Usage: tools/gen_canvas_edit.py [resources folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import genlib  # noqa: E402
import gen_options_ui as opt  # noqa: E402
import gen_touch_buttons as touch  # noqa: E402

ROOT = "CanvasEdit"
PANEL = [0.06, 0.07, 0.09, 0.9]


def bar(name, y, lo, hi, value):
    b = opt.slider_bar(name, y, f"{ROOT}/{name}", lo, hi, value, True)
    # Narrower than the options' bars: the panel sits over the match, between the controls and
    # clear of the fire zone's handle.
    b["rect"] = opt.rect(0, y, 600, 56, (0.5, 1), (0.5, 1))
    for child in b["children"]:
        if child["name"] == "Text":
            child["rect"]["sizeDelta"][0] = 170
        elif child["name"] == "Slider":
            child["rect"]["anchoredPosition"][0] = 190
            child["rect"]["sizeDelta"][0] = 290
        elif child["name"] == "Input":
            child["rect"]["anchoredPosition"][0] = 492
            child["rect"]["sizeDelta"][0] = 96
    return b


def style_group(y):
    buttons = [opt.button(f"Button{i}", 190 + i * 134, 126, "") for i in range(3)]
    return opt.obj("barstyle", opt.rect(0, y, 600, 56, (0.5, 1), (0.5, 1)), [opt.image(opt.BAR)],
                   [opt.label("", 16, 170)] + buttons)


def action(name, x):
    return opt.obj(name, opt.rect(x, 16, 180, 52, (0.5, 0), (0.5, 0)),
                   [opt.image(opt.ORANGE, True), {"type": "Button"}], [opt.stretch_text("Text", "", 22)])


def layout():
    children = [
        bar("barsize", -12, 25, 200, 100),
        bar("baralpha", -72, 0, 100, 100),
        bar("barback", -132, 0, 100, 50),
        style_group(-192),
        action("reset", -100),
        action("save", 100),
    ]
    return opt.obj(ROOT, opt.rect(0, -70, 620, 330, (0.5, 1), (0.5, 1)), [opt.image(PANEL, True)], children)


def select_frame(x, y):
    outer = touch.rounded(0, 0, 32, 32, 8)
    inner = touch.rounded(3, 3, 29, 29, 5)
    return touch.minus(outer, inner)(x, y)


def main():
    res = genlib.resources()
    genlib.write_json(os.path.join(res, "prefabs", "ui", ROOT + ".json"), layout())
    genlib.write_png(os.path.join(res, "gui", "ui_select.png"), 32, 32, touch.render(32, 32, select_frame))


if __name__ == "__main__":
    main()
