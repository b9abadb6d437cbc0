#!/usr/bin/env python3
"""Generates the play screen's content:

  templates  prefabs/ui/PlayInfo, PrimeOnly, ServerBrowser,
             ServerItem, MapItem; prefabs/ModeIH                 players panel, prime-only switch,
                                                                  browser page, its row and map tile,
                                                                  the voxel kind's first tile
  scene      scenes/start.json: CanvasMenu/Play (header with the region switch, the four mode tiles,
             the training-ground and user-hosted buttons) and the tab marker
             CanvasMenu/Menu/Play/ActiveLine

The scene's other objects are left as they are; the nodes above are replaced on every run, so the
output is the same each time. Standard library only. Usage: tools/gen_play_ui.py [resources folder]
"""

import json
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from gen_home_ui import BUTTON, CENTRE, LEFT, PANEL, image, label, node, rect  # noqa: E402

TILE = (0.12, 0.16, 0.22, 1)
ICONS = [(255, 225, 100), (50, 225, 255), (255, 100, 50), (50, 255, 100)]


def button(name, pos, size, caption, font=20, colour=BUTTON, kids=(), amin=CENTRE, amax=CENTRE, active=True):
    return node(name, rect(amin, amax, CENTRE, pos, size), [image(colour=colour, raycast=True), {"type": "Button"}],
                [label("Text", caption, (0, 0), size, font)] + list(kids), active=active)


def mode_tile(n, x):
    r, g, b = ICONS[n % 4]
    kids = [node("Icon", rect(CENTRE, CENTRE, CENTRE, (0, 60), (160, 160)), [image(colour=(r / 255, g / 255, b / 255, 1))]),
            label("Text", f"GAME_MODE{n}", (0, -80), (280, 40), 26),
            label("Count", "0", (0, -130), (280, 30), 20, colour=(0.8, 0.8, 0.8, 1))]
    if n == 2:
        kids.append(label("wip", "REQUIRED_LEVEL 3", (0, -180), (280, 30), 16, colour=(1, 0.5, 0.3, 1), active=False))
    return node(f"Mode{n}", rect(CENTRE, CENTRE, CENTRE, (x, 0), (290, 440)),
                [image(colour=TILE, raycast=True), {"type": "Button"}], kids)


def play_root():
    header = node("Header", rect([0, 1], [1, 1], [0.5, 1], (0, -20), (-80, 60)), None, [
        label("Text", "GAME_HEADER", (40, 0), (400, 60), 30, LEFT, amin=[0, 0.5], amax=[0, 0.5], pivot=[0, 0.5]),
        button("Region", (-80, 0), (120, 44), "RU", amin=[1, 0.5], amax=[1, 0.5]),
    ])
    panel = node("panel", rect(CENTRE, CENTRE, CENTRE, (0, 0), (1248, 480)),
                 [{"type": "HorizontalLayoutGroup", "spacing": 20, "childAlignment": 3, "childControlWidth": False,
                   "childControlHeight": False, "childForceExpandWidth": False,
                   "childForceExpandHeight": False}],
                 [mode_tile(n, -465 + 310 * n) for n in range(4)])
    back = node("Back", rect(CENTRE, CENTRE, CENTRE, (0, 20), (1248, 480)), None, [panel])
    return node("Play", rect([0, 0], [1, 1], CENTRE, (72, 0), (-144, 0)), None, [
        header, back,
        button("Poligon", (-160, 64), (300, 80), "GAME_POLY", kids=[
            node("Icon", rect(CENTRE, CENTRE, CENTRE, (-120, 0), (40, 40)), [image(colour=(1, 1, 1, 0.8))])],
            amin=[0.5, 0], amax=[0.5, 0]),
        button("Userhost", (160, 64), (300, 80), "USERHOST", amin=[0.5, 0], amax=[0.5, 0]),
    ], active=False)


def play_info():
    return node("PlayInfo", rect(CENTRE, CENTRE, CENTRE, (0, -90), (600, 30)), None, [
        label("Text0", "0", (-150, 0), (280, 30), 18), label("Text1", "0", (150, 0), (280, 30), 18)])


def prime_only():
    return node("PrimeOnly", rect([0, 0.5], [0, 0.5], [0, 0.5], (10, 0), (90, 36)),
                [image(colour=(0, 0, 0, 0), raycast=True), {"type": "Button"}], [
                    node("Image", rect(CENTRE, CENTRE, CENTRE, (-42, 0), (60, 28)), [image(colour=(0.39, 0.39, 0.39, 1))]),
                    node("Dot", rect(CENTRE, CENTRE, CENTRE, (-58, 0), (24, 24)), [image(colour=(1, 1, 1, 1))]),
                    label("Text", "PRIME", (30, 0), (80, 30), 16)])


def input_field(name, pos, size):
    return node(name, rect(CENTRE, CENTRE, CENTRE, pos, size),
                [image(colour=(0.1, 0.1, 0.12, 1), raycast=True),
                 {"type": "InputField", "contentType": 7}],
                [label("Text", "", (0, 0), size, 18, LEFT)])


def server_browser():
    r = "ServerBrowser"
    find = node("Find", rect(CENTRE, CENTRE, CENTRE, (0, 0), (1100, 560)), [image(colour=PANEL)], [
        node("Back", rect(CENTRE, CENTRE, CENTRE, (0, 40), (1060, 440)), None, [
            node("panel", rect(CENTRE, CENTRE, CENTRE, (0, 0), (1060, 440)),
                 [{"type": "VerticalLayoutGroup", "spacing": 6, "childControlHeight": False}])]),
        button("Return", (-400, -240), (200, 50), "BUY_RETURN"),
        button("Create", (0, -240), (200, 50), "CREATE_SERVER"),
        button("Connect", (400, -240), (200, 50), "CONNECT_SERVER"),
        node("Password", rect(CENTRE, CENTRE, CENTRE, (200, -240), (180, 44)), None,
             [input_field("InputField", (0, 0), (180, 44))], active=False),
    ])
    new = node("New", rect(CENTRE, CENTRE, CENTRE, (0, 0), (1100, 560)), [image(colour=PANEL)], [
        node("Header", rect(CENTRE, CENTRE, CENTRE, (0, 240), (1060, 50)), None, [
            label("Server", "", (-200, 0), (600, 50), 20, LEFT),
            input_field("InputField", (360, 0), (260, 44))]),
        node("List", rect(CENTRE, CENTRE, CENTRE, (0, 30), (1060, 340)), None, [
            node("Scroll View", rect(CENTRE, CENTRE, CENTRE, (0, 0), (1060, 340)), None, [
                node("Viewport", rect(CENTRE, CENTRE, CENTRE, (0, 0), (1060, 340)), None, [
                    node("Content", rect(CENTRE, CENTRE, CENTRE, (0, 0), (0, 480)), None, [
                        node("panel", rect(CENTRE, CENTRE, CENTRE, (0, 0), (1060, 340)),
                             [{"type": "GridLayoutGroup", "cellSize": [160, 110], "spacing": [8, 8]}])])])])]),
        node("Pool", rect(CENTRE, CENTRE, CENTRE, (-400, -200), (160, 110)), None, [
            node("Map0", rect(CENTRE, CENTRE, CENTRE, (0, 0), (160, 110)))]),
        button("Return", (0, -240), (200, 50), "BUY_RETURN"),
        button("Create", (400, -240), (200, 50), "START_SERVER"),
    ], active=False)
    return node(r, rect(CENTRE, CENTRE, CENTRE, (0, 0), (1100, 560)), None, [find, new])


def server_item():
    return node("ServerItem", rect(CENTRE, CENTRE, CENTRE, (0, 0), (1040, 48)),
                [image(colour=TILE, raycast=True), {"type": "Button"}], [
                    node("Icon", rect(CENTRE, CENTRE, CENTRE, (-480, 0), (72, 44)), [{"type": "RawImage"}]),
                    node("Password", rect(CENTRE, CENTRE, CENTRE, (-420, 0), (24, 24)), [image(colour=(1, 0.8, 0.2, 1))]),
                    node("Gamemode", rect(CENTRE, CENTRE, CENTRE, (-370, 0), (36, 36)), [{"type": "RawImage"}], [
                        label("Text", "", (110, 0), (160, 40), 16, LEFT)]),
                    label("Mapname", "", (-60, 0), (220, 40), 18, LEFT),
                    label("Servername", "", (200, 0), (300, 40), 18, LEFT),
                    label("Players", "", (450, 0), (100, 40), 18)])


def map_item():
    return node("MapItem", rect(CENTRE, CENTRE, CENTRE, (0, 0), (160, 110)), [{"type": "RawImage"}], [
        node("modeicon", rect(CENTRE, CENTRE, CENTRE, (-60, 35), (30, 30)), [{"type": "RawImage"}]),
        label("Text", "", (0, -40), (160, 30), 14),
        node("Options", rect(CENTRE, CENTRE, CENTRE, (65, 40), (24, 24)), [image(colour=(0.9, 0.2, 0.2, 1))])])


def mode_ih():
    tile = mode_tile(0, -465)
    tile["name"] = "ModeIH"
    return tile


def patch_scene(path):
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    menu = {o["name"]: o for o in scene["objects"]}["CanvasMenu"]
    kids = menu["children"]
    kids[:] = [c for c in kids if c["name"] != "Play"]
    # After the profile screen, before the tab column, so that the tabs stay on top.
    at = next(i for i, c in enumerate(kids) if c["name"] == "Menu")
    kids.insert(at, play_root())
    tab = next(c for c in next(c for c in kids if c["name"] == "Menu")["children"] if c["name"] == "Play")
    tab["children"] = [c for c in tab.get("children", []) if c["name"] != "ActiveLine"]
    tab["children"].append(node("ActiveLine", rect([0, 0], [1, 0], [0.5, 0], (0, 0), (0, 4)),
                                [image(colour=(1, 0.6, 0.1, 1))], active=False))
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(scene, indent=2, ensure_ascii=False) + "\n")


def write(res, rel, tree):
    path = os.path.join(res, rel + ".json")
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(tree, indent=2, ensure_ascii=False) + "\n")


def main():
    res = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    write(res, "prefabs/ui/PlayInfo", play_info())
    write(res, "prefabs/ui/PrimeOnly", prime_only())
    write(res, "prefabs/ui/ServerBrowser", server_browser())
    write(res, "prefabs/ui/ServerItem", server_item())
    write(res, "prefabs/ui/MapItem", map_item())
    write(res, "prefabs/ModeIH", mode_ih())
    patch_scene(os.path.join(res, "scenes", "start.json"))


if __name__ == "__main__":
    main()
