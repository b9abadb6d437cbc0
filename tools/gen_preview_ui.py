#!/usr/bin/env python3
"""Generates what the 3D item preview needs:

  pictures   gui/preview/exit                 the exit button: a white arrow pointing left
             gui/preview/rotate               the rotate hint: a ring of two arrows
  templates  prefabs/preview_back             the backdrop behind the preview spot: a wall of soft
                                              blue-grey, a darker stand under the models and the
                                              preview's key light
             model_case/<case>_prefab         one model per case kind: a hard case with a lid, a
                                              band, two latches and a handle in the kind's colours
  materials  materials/preview_back*, materials/model_case_*   their colours
  scene      scenes/start.json: the canvas CanvasPreview (Exit, Text with its rarity band
             fillSkinColor, Rotate), the GUIPreview component on GUI and the GUIDevWeapon
             component on GUIDEV

Only the nodes above are replaced; the rest of the scene stays as it is, and the output is the same
on every run. Standard library only. Usage: tools/gen_preview_ui.py [resources folder]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from gen_home_ui import CENTRE, image, node, rect, text  # noqa: E402
from gen_menu_textures import shape, triangle  # noqa: E402

# The case kinds in id order (their texture names) and (body, trim) colours of each.
CASES = [
    ("case_simple", (0.42, 0.45, 0.5), (0.75, 0.77, 0.8)),
    ("case_elite", (0.12, 0.12, 0.14), (0.9, 0.7, 0.2)),
    ("case_fragile", (0.75, 0.6, 0.4), (0.85, 0.2, 0.15)),
    ("case_future", (0.15, 0.3, 0.55), (0.3, 0.9, 1.0)),
    ("case_newyear", (0.15, 0.45, 0.3), (0.95, 0.85, 0.3)),
    ("case_christmas", (0.65, 0.1, 0.12), (0.95, 0.95, 0.95)),
    ("case_summer", (0.95, 0.65, 0.15), (0.2, 0.7, 0.85)),
    ("case_pumpkin", (0.9, 0.45, 0.05), (0.2, 0.5, 0.15)),
    ("case_halloween", (0.3, 0.12, 0.4), (0.95, 0.55, 0.1)),
    ("case_military", (0.3, 0.35, 0.2), (0.6, 0.55, 0.35)),
    ("case_holiday", (0.2, 0.35, 0.7), (0.95, 0.8, 0.25)),
    ("case_santa", (0.8, 0.12, 0.1), (0.98, 0.98, 0.98)),
    ("case_daily", (0.2, 0.55, 0.5), (0.9, 0.9, 0.6)),
    ("case_prime", (0.85, 0.6, 0.1), (0.15, 0.12, 0.08)),
    ("case_scary", (0.1, 0.08, 0.08), (0.7, 0.1, 0.1)),
]
METAL = (0.8, 0.8, 0.82)
TL = [0, 1]
TOP = [0.5, 1]
BR = [1, 0]


# ---- pictures ----

def pictures(res):
    size = 64
    arrow = genlib.union(triangle((0.12, 0.5), (0.45, 0.2), (0.45, 0.8)), genlib.box(0.4, 0.42, 0.88, 0.58))
    genlib.draw_png(os.path.join(res, "gui/preview/exit.png"), size, size, shape(size, arrow, (255, 255, 255, 255)))

    def arc(u, v):
        # Two arcs of a ring, each ending in an arrow head, turning the same way.
        r = math.hypot(u - 0.5, v - 0.5)
        a = math.degrees(math.atan2(v - 0.5, u - 0.5)) % 180
        return 0.3 < r < 0.4 and 20 < a < 160
    heads = genlib.union(triangle((0.78, 0.5), (0.98, 0.5), (0.88, 0.66)),
                         triangle((0.02, 0.5), (0.22, 0.5), (0.12, 0.34)))
    ring = genlib.union(arc, heads)
    genlib.draw_png(os.path.join(res, "gui/preview/rotate.png"), size, size, shape(size, ring, (255, 255, 255, 200)))


# ---- templates ----

def part(name, pos, scale, material, mesh="Cube"):
    return {"name": name, "transform": {"position": list(pos), "scale": list(scale)},
            "components": [{"type": "MeshFilter", "mesh": mesh}, {"type": "MeshRenderer", "materials": [material]}]}


def preview_back():
    # Seen from the menu camera's default place (1.7, 1.25, 7) looking along +Z: the wall fills the
    # view behind every model, the stand lies under the character and the weapon.
    return {"name": "preview_back", "transform": {"position": [1.7, 1.25, 22]}, "children": [
        part("wall", (0, 0, 0), (60, 34, 1), "materials/preview_back", "Quad"),
        part("stand", (0, -0.92, -8.5), (3.2, 0.05, 3.2), "materials/preview_back_stand", "Sphere"),
        # The preview's own key light from above the camera: the menu's sun goes with its world.
        {"name": "light", "transform": {"rotation": [35, 15, 0]},
         "components": [{"type": "Light", "intensity": 1.1, "color": [1, 0.98, 0.94, 1]}]},
    ]}


def case_model(texname):
    # A case about 1.3 wide, its origin in its middle; parts in the case's own units.
    body, trim = f"materials/model_{texname}", f"materials/model_{texname}_trim"
    metal = "materials/model_case_metal"
    return {"name": f"{texname}_prefab", "children": [
        part("body", (0, 0, 0), (1.3, 0.62, 0.8), body),
        part("lid", (0, 0.36, 0), (1.34, 0.12, 0.84), trim),
        part("band", (0, -0.02, -0.405), (1.31, 0.12, 0.02), trim),
        part("latch_l", (-0.38, 0.22, -0.43), (0.14, 0.18, 0.05), metal),
        part("latch_r", (0.38, 0.22, -0.43), (0.14, 0.18, 0.05), metal),
        part("handle", (0, 0.46, 0), (0.4, 0.06, 0.1), metal),
    ]}


def material(colour, shader="Mobile/Diffuse"):
    return {"shader": shader, "properties": {"_Color": [*colour, 1]}}


# ---- scene ----

def canvas_preview():
    r = "CanvasPreview"
    exit_button = node("Exit", rect(TL, TL, TL, (24, -24), (88, 88)),
                       [image(colour=(0.05, 0.07, 0.1, 0.75), raycast=True), {"type": "Button"}],
                       [node("Icon", rect(CENTRE, CENTRE, CENTRE, (0, 0), (56, 56)), [image("gui/preview/exit")])])
    title = node("Text", rect(TOP, TOP, TOP, (0, -30), (900, 60)), [text("", 40, 4)], [
        node("fillSkinColor", rect([0.5, 0], [0.5, 0], TOP, (0, -4), (520, 8)), [image(colour=(1, 1, 1, 1))],
             active=False)])
    rotate = node("Rotate", rect(BR, BR, BR, (-40, 40), (96, 96)), [image("gui/preview/rotate")])
    return {"name": r, "layer": 5, "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "anchoredPosition": [0, 0],
                                            "sizeDelta": [0, 0], "pivot": [0.5, 0.5]},
            "components": [{"type": "Canvas", "sortingOrder": 15},
                           {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720],
                            "matchWidthOrHeight": 1},
                           {"type": "GraphicRaycaster"}],
            "children": [exit_button, title, rotate]}


def patch_scene(scene):
    genlib.place_root(scene, canvas_preview(), after="CanvasGameEnd")
    gui = genlib.root(scene, "GUI")
    genlib.place_components(gui, ("GUIPreview",))
    genlib.place_components(genlib.root(scene, "GUIDEV"), ("GUIDevWeapon",))


def main():
    res = genlib.resources()
    pictures(res)
    genlib.write_json(os.path.join(res, "prefabs", "preview_back.json"), preview_back())
    genlib.write_json(os.path.join(res, "materials", "preview_back.json"), material((0.3, 0.34, 0.42), "Unlit/Color"))
    genlib.write_json(os.path.join(res, "materials", "preview_back_stand.json"),
                      material((0.22, 0.25, 0.31), "Unlit/Color"))
    genlib.write_json(os.path.join(res, "materials", "model_case_metal.json"), material(METAL))
    for texname, body, trim in CASES:
        genlib.write_json(os.path.join(res, "model_case", f"{texname}_prefab.json"), case_model(texname))
        genlib.write_json(os.path.join(res, "materials", f"model_{texname}.json"), material(body))
        genlib.write_json(os.path.join(res, "materials", f"model_{texname}_trim.json"), material(trim))
    genlib.patch_start_scene(res, patch_scene)


if __name__ == "__main__":
    main()
