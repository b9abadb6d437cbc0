#!/usr/bin/env python3
"""Writes the small match templates the player table and the entity builders load.

  resources/prefabs/hudui/PlayerPoint.json   a team mate's overhead name tag: a dark plate with
                                             the name in "Text" and a pointer under it
  resources/prefabs/hudui/BombPoint.json     the planted bomb's screen marker: an orange plate with
                                             its label in "Text"
  resources/prefabs/ui/BarLeft.json          a spectator bar of team 0 (left edge of the screen)
  resources/prefabs/ui/BarRight.json         the same for team 1 (right edge): "Icon" (avatar),
                                             "DeathIcon", "Health" (bar, 196 x 20 at full health),
                                             "Text" (health), "WeaponIcon", "Playername", "Select"
  resources/prefabs/powerups/powerup_*.json  the five power-ups (armor, damage, health, reload,
                                             speed): a coloured block with a lighter core
  resources/materials/powerup_*.json         their materials

Standard library only; the output is the same on every run.
Usage: tools/gen_match_ui.py [resources folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402


def rect(anchor_min=(0.5, 0.5), anchor_max=None, pos=(0, 0), size=(100, 100), pivot=(0.5, 0.5)):
    return {
        "anchorMin": list(anchor_min),
        "anchorMax": list(anchor_max if anchor_max else anchor_min),
        "anchoredPosition": list(pos),
        "sizeDelta": list(size),
        "pivot": list(pivot),
    }


def image(name, r, color, children=None, extra=None):
    comps = [{"type": "Image", "color": list(color), "raycastTarget": False}]
    if extra:
        comps += extra
    node = {"name": name, "rect": r, "components": comps}
    if children:
        node["children"] = children
    return node


def text(name, r, value, size, color=(1, 1, 1, 1), alignment=4):
    return {
        "name": name,
        "rect": r,
        "components": [
            {
                "type": "Text",
                "text": value,
                "fontSize": size,
                "alignment": alignment,
                "color": list(color),
                "horizontalOverflow": 1,
                "raycastTarget": False,
            }
        ],
    }


def player_point():
    # Pivot at the bottom middle: the anchor point sits just under the pointer.
    return {
        "name": "PlayerPoint",
        "rect": rect(size=(150, 40), pivot=(0.5, 0)),
        "children": [
            image("Plate", rect(pos=(0, 26), size=(150, 26)), (0.05, 0.08, 0.12, 0.7)),
            text("Text", rect(pos=(0, 26), size=(146, 26)), "", 17, (0.75, 0.95, 1, 1)),
            image("Pointer", rect(pos=(0, 7), size=(10, 10)), (0.75, 0.95, 1, 0.9)),
        ],
    }


def bomb_point():
    return {
        "name": "BombPoint",
        "rect": rect(size=(130, 44), pivot=(0.5, 0)),
        "children": [
            image("Plate", rect(pos=(0, 24), size=(130, 24)), (0.55, 0.2, 0.02, 0.75)),
            text("Text", rect(pos=(0, 24), size=(126, 24)), "", 16, (1, 0.85, 0.4, 1)),
            image("Pointer", rect(pos=(0, 6), size=(12, 12)), (1, 0.55, 0.1, 0.9)),
        ],
    }


def spec_bar(left):
    side = 0 if left else 1
    sign = 1 if left else -1
    inner = 0.0 if left else 1.0
    accent = (0.35, 0.6, 1, 1) if left else (1, 0.55, 0.3, 1)

    def at(x, y, w, h, pivot_x=None):
        px = inner if pivot_x is None else pivot_x
        return rect((inner, 0.5), pos=(sign * x, y), size=(w, h), pivot=(px, 0.5))

    return {
        "name": "BarLeft" if left else "BarRight",
        "rect": rect((side, 0.5), pos=(0, 0), size=(320, 64), pivot=(side, 0.5)),
        "components": [
            {"type": "Image", "color": [0.05, 0.06, 0.08, 0.75]},
            {"type": "Button"},
        ],
        "children": [
            image("Select", at(0, 0, 320, 64), (1, 1, 1, 0.25)),
            image("Icon", at(8, 0, 48, 48), (1, 1, 1, 1)),
            image("DeathIcon", at(8, 0, 48, 48), (1, 1, 1, 0)),
            text("Playername", at(64, 12, 170, 22), "", 15, (1, 1, 1, 1), 3 if left else 5),
            image("HealthBack", at(64, -12, 196, 20), (0.15, 0.15, 0.15, 0.9)),
            image("Health", at(64, -12, 196, 20), accent),
            text("Text", at(64, -12, 196, 20), "100", 14, (1, 1, 1, 1)),
            image("WeaponIcon", at(236, 12, 80, 40), (1, 1, 1, 1)),
        ],
    }


POWERUPS = [
    ("armor", (0.3, 0.55, 1.0)),
    ("damage", (1.0, 0.3, 0.2)),
    ("health", (0.3, 0.9, 0.35)),
    ("reload", (1.0, 0.8, 0.2)),
    ("speed", (0.7, 0.4, 1.0)),
]


def powerup(kind):
    def part(name, size, material):
        return {
            "name": name,
            "transform": {"scale": list(size)},
            "components": [
                {"type": "MeshFilter", "mesh": "Cube"},
                {"type": "MeshRenderer", "materials": [material]},
            ],
        }

    return {
        "name": "powerup_" + kind,
        "children": [
            part("shell", (0.5, 0.5, 0.5), "materials/powerup_" + kind),
            part("core", (0.56, 0.2, 0.2), "materials/powerup_" + kind + "_core"),
        ],
    }


def material(color, light):
    c = [round(min(1.0, v * light + (1 - light) * 0.9), 4) if light != 1 else v for v in color]
    return {"shader": "Mobile/Diffuse", "properties": {"_Color": c + [1]}}


def main():
    res = genlib.resources()
    genlib.write_json(os.path.join(res, "prefabs/hudui/PlayerPoint.json"), player_point())
    genlib.write_json(os.path.join(res, "prefabs/hudui/BombPoint.json"), bomb_point())
    genlib.write_json(os.path.join(res, "prefabs/ui/BarLeft.json"), spec_bar(True))
    genlib.write_json(os.path.join(res, "prefabs/ui/BarRight.json"), spec_bar(False))
    for kind, color in POWERUPS:
        genlib.write_json(os.path.join(res, "prefabs/powerups/powerup_" + kind + ".json"), powerup(kind))
        genlib.write_json(os.path.join(res, "materials/powerup_" + kind + ".json"), material(color, 1))
        genlib.write_json(os.path.join(res, "materials/powerup_" + kind + "_core.json"), material(color, 0.4))


if __name__ == "__main__":
    main()
