#!/usr/bin/env python3
"""Generates the play screen's content:

  templates  prefabs/ui/PlayInfo, PrimeOnly, ServerBrowser,
             ServerItem, MapItem; prefabs/ModeIH                 players panel, prime-only switch,
                                                                  browser page, its row and map tile,
                                                                  the voxel kind's first tile
  scene      scenes/start.json: CanvasMenu/Play (header with the region switch, the scroll view of
             the four mode tiles, the training-ground and user-hosted buttons) and the tab marker
             CanvasMenu/Menu/Play/ActiveLine
  pictures   gui/loading (the connect overlay's icon), 3dots (the offline-maps button), gui/play/
             mode_tdm, mode_sniper, mode_bomb, mode_gungame, mode_ironhawk (white tile icons, tinted
             by the screen), preview/preview_MAP for the create form's and the offline page's maps

The scene's other objects are left as they are; the nodes above are replaced on every run, so the
output is the same each time. Standard library only. Usage: tools/gen_play_ui.py [resources folder]
"""

import math
import os
import random
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from genlib import box, circle, poly, ring  # noqa: E402
from gen_home_ui import BUTTON, CENTRE, LEFT, PANEL, image, label, node, rect, underline_tab  # noqa: E402
from gen_hud_banners import icon  # noqa: E402

TILE = (0.12, 0.16, 0.22, 1)
TILE_ICONS = ["gui/play/mode_tdm", "gui/play/mode_sniper", "gui/play/mode_bomb", "gui/play/mode_gungame"]
WHITE = (1.0, 1.0, 1.0, 1.0)

# The maps that have a preview: the create form's (with their modes) and the offline page's.
CREATE_MAPS = [(m, 0) for m in ("vornblock", "vorncont", "vorndemo", "vorndemo2", "vorndev", "vornorange",
                                "vornruins", "vornassaultmix", "vornwaterstation")] + \
              [(m, 1) for m in ("vornawp1", "vornawp2", "vornwinter", "vorncity")] + \
              [(m, 2) for m in ("vornhouse", "vorndust", "vornbomb0", "vornroof", "vorn1x1cont", "vorn1x1bunker",
                                "vorn1x1factory", "vorn1x1roof")]
OFFLINE_MAPS = [("vornpoligon", -1), ("vorndefrag1", -2)]


def button(name, pos, size, caption, font=20, colour=BUTTON, kids=(), amin=CENTRE, amax=CENTRE, active=True):
    return node(name, rect(amin, amax, CENTRE, pos, size), [image(colour=colour, raycast=True), {"type": "Button"}],
                [label("Text", caption, (0, 0), size, font)] + list(kids), active=active)


def mode_tile(n, x, sprite=None):
    kids = [node("Icon", rect(CENTRE, CENTRE, CENTRE, (0, 60), (160, 160)), [image(sprite or TILE_ICONS[n % 4])]),
            label("Text", f"GAME_MODE{n}", (0, -80), (250, 60), 24),
            label("Count", "0", (0, -130), (250, 30), 20, colour=(0.8, 0.8, 0.8, 1))]
    if n == 2:
        kids.append(label("wip", "REQUIRED_LEVEL 3", (0, -180), (250, 30), 16, colour=(1, 0.5, 0.3, 1), active=False))
    return node(f"Mode{n}", rect(CENTRE, CENTRE, CENTRE, (x, 0), (260, 440)),
                [image(colour=TILE, raycast=True), {"type": "Button"}], kids)


def play_root():
    header = node("Header", rect([0, 1], [1, 1], [0.5, 1], (0, -20), (-80, 60)), None, [
        # The prime-only switch goes in front of the title.
        label("Text", "GAME_HEADER", (190, 0), (420, 60), 26, LEFT, amin=[0, 0.5], amax=[0, 0.5], pivot=[0, 0.5]),
        button("Region", (-80, 0), (120, 44), "RU", amin=[1, 0.5], amax=[1, 0.5]),
    ])
    # The tiles' scroll view spans the screen beside the tab column; its content starts at its left edge
    # and is sized by the screen for the number of tiles.
    panel = node("panel", rect([0, 0.5], [0, 0.5], [0, 0.5], (0, 0), (1248, 480)),
                 [{"type": "HorizontalLayoutGroup", "spacing": 14, "childAlignment": 3, "childControlWidth": False,
                   "childControlHeight": False, "childForceExpandWidth": False,
                   "childForceExpandHeight": False}],
                 [mode_tile(n, 130 + 274 * n) for n in range(4)])
    # The view clips the row it scrolls, so that no tile slides out under the tab column.
    back = node("Back", rect([0, 0.5], [1, 0.5], CENTRE, (0, 20), (-20, 480)),
                [{"type": "ScrollRect", "content": "CanvasMenu/Play/Back/panel", "horizontal": True,
                  "vertical": False}, {"type": "RectMask2D"}], [panel])
    return node("Play", rect([0, 0], [1, 1], CENTRE, (72, 0), (-144, 0)), None, [
        header, back,
        # The offline-maps button, a copy of the training-ground button, goes at (318, 64) beside these.
        button("Poligon", (-230, 64), (280, 80), "GAME_POLY", kids=[
            node("Icon", rect(CENTRE, CENTRE, CENTRE, (-116, 0), (40, 40)), [image("gui/gm/gamemode_poligon")])],
            amin=[0.5, 0], amax=[0.5, 0]),
        button("Userhost", (60, 64), (280, 80), "USERHOST", amin=[0.5, 0], amax=[0.5, 0]),
    ], active=False)


def play_info():
    # Placed 90 below the top of the tiles' view; its texts sit up in the header row.
    grey = (0.75, 0.75, 0.75, 1)
    return node("PlayInfo", rect([0.5, 1], [0.5, 1], CENTRE, (0, -90), (600, 30)), None, [
        label("Players", "PLAYERS", (40, 140), (110, 30), 18, 5, grey),
        label("Text0", "0", (150, 140), (100, 30), 18, LEFT),
        label("Servers", "SERVERS", (230, 140), (110, 30), 18, 5, grey),
        label("Text1", "0", (340, 140), (80, 30), 18, LEFT)])


def prime_only():
    # The dot slides between -58 (off) and -26 (on) on its track.
    return node("PrimeOnly", rect([0, 0.5], [0, 0.5], [0, 0.5], (10, 0), (160, 36)),
                [image(colour=(0, 0, 0, 0), raycast=True), {"type": "Button"}], [
                    node("Image", rect(CENTRE, CENTRE, CENTRE, (-42, 0), (60, 28)), [image(colour=(0.39, 0.39, 0.39, 1))]),
                    node("Dot", rect(CENTRE, CENTRE, CENTRE, (-58, 0), (24, 24)), [image(colour=(1, 1, 1, 1))]),
                    label("Text", "PRIME", (30, 0), (70, 30), 16, LEFT)])


def input_field(name, path, pos, size):
    """A password field: the typed text shows as stars in "Text"; "Placeholder" names the field while it
    is empty. `path` is the field's own path in the template."""
    inset = (size[0] - 16, size[1])
    return node(name, rect(CENTRE, CENTRE, CENTRE, pos, size),
                [image(colour=(0.1, 0.1, 0.12, 1), raycast=True),
                 {"type": "InputField", "contentType": 7, "textComponent": f"{path}/Text",
                  "placeholder": f"{path}/Placeholder"}],
                [label("Placeholder", "PASSWORD", (0, 0), inset, 16, LEFT, (0.6, 0.62, 0.66, 1)),
                 label("Text", "", (0, 0), inset, 18, LEFT)])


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
             [input_field("InputField", f"{r}/Find/Password/InputField", (0, 0), (180, 44))], active=False),
    ])
    new = node("New", rect(CENTRE, CENTRE, CENTRE, (0, 0), (1100, 560)), [image(colour=PANEL)], [
        node("Header", rect(CENTRE, CENTRE, CENTRE, (0, 240), (1060, 50)), None, [
            label("Server", "", (-200, 0), (600, 50), 20, LEFT),
            input_field("InputField", f"{r}/New/Header/InputField", (360, 0), (260, 44))]),
        node("List", rect(CENTRE, CENTRE, CENTRE, (0, 45), (1060, 340)), None, [
            node("Scroll View", rect(CENTRE, CENTRE, CENTRE, (0, 0), (1060, 340)),
                 [{"type": "ScrollRect", "content": f"{r}/New/List/Scroll View/Viewport/Content",
                   "viewport": f"{r}/New/List/Scroll View/Viewport", "horizontal": False, "vertical": True}], [
                node("Viewport", rect(CENTRE, CENTRE, CENTRE, (0, 0), (1060, 340)), [{"type": "RectMask2D"}], [
                    node("Content", rect([0, 1], [1, 1], [0.5, 1], (0, 0), (0, 480)), None, [
                        node("panel", rect([0, 1], [1, 1], [0.5, 1], (0, 0), (0, 480)),
                             [{"type": "GridLayoutGroup", "cellSize": [160, 110], "spacing": [8, 8]}])])])])]),
        node("Pool", rect(CENTRE, CENTRE, CENTRE, (-430, -215), (160, 110)), None, [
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
    tile = mode_tile(0, 130, "gui/play/mode_ironhawk")
    tile["name"] = "ModeIH"
    return tile


def patch_scene(scene):
    kids = genlib.root(scene, "CanvasMenu")["children"]
    kids[:] = [c for c in kids if c["name"] != "Play"]
    # After the profile screen, before the tab column, so that the tabs stay on top.
    at = next(i for i, c in enumerate(kids) if c["name"] == "Menu")
    kids.insert(at, play_root())
    underline_tab(kids, "Play")


# ------------------------------------------------------------------------------------- pictures


def loading_icon(path):
    """Eight dots on a ring, brighter round the turn, so the spinner reads as one."""
    layers = []
    for k in range(8):
        a = math.radians(90 - 45 * k)
        alpha = 0.25 + 0.75 * (8 - k) / 8
        layers.append((circle(0.5 + 0.34 * math.cos(a), 0.5 - 0.34 * math.sin(a), 0.045 + 0.05 * (8 - k) / 8),
                       (1.0, 0.62, 0.18, alpha)))
    icon(path, layers)


def three_dots(path):
    icon(path, [(circle(x, 0.5, 0.09), WHITE) for x in (0.22, 0.5, 0.78)], size=64)


def tile_icons(res):
    shapes = {
        # two figures side by side
        "mode_tdm": [circle(0.36, 0.32, 0.1), poly((0.2, 0.8), (0.24, 0.48), (0.48, 0.48), (0.52, 0.8)),
                     circle(0.64, 0.32, 0.1), poly((0.48, 0.8), (0.52, 0.48), (0.76, 0.48), (0.8, 0.8))],
        # a scope's cross
        "mode_sniper": [ring(0.5, 0.5, 0.28, 0.34), box(0.47, 0.1, 0.53, 0.4), box(0.47, 0.6, 0.53, 0.9),
                        box(0.1, 0.47, 0.4, 0.53), box(0.6, 0.47, 0.9, 0.53), circle(0.5, 0.5, 0.05)],
        # a round bomb with its fuse
        "mode_bomb": [circle(0.46, 0.58, 0.26), poly((0.56, 0.28), (0.64, 0.2), (0.76, 0.32), (0.68, 0.4)),
                      circle(0.8, 0.2, 0.06)],
        # a pistol and a step arrow
        "mode_gungame": [poly((0.14, 0.34), (0.76, 0.34), (0.76, 0.5), (0.44, 0.5), (0.4, 0.78), (0.24, 0.78),
                              (0.28, 0.5), (0.14, 0.5)),
                         poly((0.6, 0.58), (0.86, 0.58), (0.73, 0.8))],
        # a hawk's spread wings
        "mode_ironhawk": [poly((0.5, 0.32), (0.92, 0.2), (0.72, 0.46), (0.56, 0.5), (0.5, 0.8), (0.44, 0.5),
                               (0.28, 0.46), (0.08, 0.2))],
    }
    for name, marks in shapes.items():
        icon(os.path.join(res, "gui", "play", name + ".png"), [(m, WHITE) for m in marks])


def preview(path, mapname, mode, width=192, height=128):
    """A small picture of a map: sky and ground in colours of the map's own, and what the mode plays
    in (houses, hills, crates, a range target, jump platforms), all drawn from the map's name."""
    rnd = random.Random(zlib.crc32(mapname.encode()))
    hue = rnd.random()

    def tint(h, s, v):
        i = int(h * 6) % 6
        f = h * 6 - int(h * 6)
        p, q, t = v * (1 - s), v * (1 - s * f), v * (1 - s * (1 - f))
        return [(v, t, p), (q, v, p), (p, v, t), (p, q, v), (t, p, v), (v, p, q)][i]

    sky_top, sky_low = tint(hue, 0.5, 0.55), tint(hue, 0.25, 0.9)
    ground = tint((hue + 0.5) % 1, 0.45, 0.45)
    horizon = 0.68
    solids = []  # (x0, y0, x1, y1, colour) in 0..1, y down
    if mode == 0:
        x = 0.02
        while x < 0.98:
            w = rnd.uniform(0.08, 0.16)
            top = rnd.uniform(0.25, 0.55)
            solids.append((x, top, x + w, horizon, tint(hue, 0.2, rnd.uniform(0.25, 0.4))))
            for wy in range(int((horizon - top) / 0.08)):
                solids.append((x + w * 0.3, top + 0.04 + wy * 0.08, x + w * 0.55, top + 0.07 + wy * 0.08,
                               (0.95, 0.85, 0.45)))
            x += w + rnd.uniform(0.01, 0.05)
    elif mode == 2:
        for _ in range(rnd.randint(4, 7)):
            w = rnd.uniform(0.1, 0.18)
            x = rnd.uniform(0.02, 0.98 - w)
            h = w * width / height
            solids.append((x, horizon - h, x + w, horizon, (0.55, 0.38, 0.2)))
            solids.append((x + 0.01, horizon - h + 0.02, x + w - 0.01, horizon - 0.02, (0.68, 0.48, 0.26)))
    elif mode == -2:
        for k in range(5):
            x = 0.05 + k * 0.19
            y = horizon - 0.08 - k * 0.1
            solids.append((x, y, x + 0.13, y + 0.05, (0.85, 0.85, 0.9)))
    phase = rnd.uniform(0, 6.28)
    snow = "winter" in mapname

    def pixel(px, py):
        u, v = (px + 0.5) / width, (py + 0.5) / height
        if px < 2 or py < 2 or px >= width - 2 or py >= height - 2:
            return (0.9, 0.92, 0.95, 1.0)
        if mode == 1:
            hill = horizon - 0.18 - 0.1 * math.sin(u * 7 + phase) - 0.05 * math.sin(u * 17 + phase * 2)
            if v >= hill:
                c = (0.92, 0.94, 0.97) if snow and v < hill + 0.05 else tint((hue + 0.3) % 1, 0.4, 0.4)
                return (*c, 1.0)
        if mode == -1:
            d = math.hypot((u - 0.5) * width / height, v - 0.42)
            if d < 0.3:
                band = int(d / 0.06)
                return ((0.95, 0.2, 0.2) if band % 2 == 0 else (0.95, 0.95, 0.95)) + (1.0,)
        for x0, y0, x1, y1, c in reversed(solids):
            if x0 <= u <= x1 and y0 <= v <= y1:
                return (*c, 1.0)
        if v >= horizon:
            k = (v - horizon) / (1 - horizon)
            return (*[g * (1 - 0.4 * k) for g in ground], 1.0)
        k = v / horizon
        return (*[a + (b - a) * k for a, b in zip(sky_top, sky_low)], 1.0)

    genlib.draw_png(path, width, height, pixel, scale=255)


def pictures(res):
    loading_icon(os.path.join(res, "gui", "loading.png"))
    three_dots(os.path.join(res, "3dots.png"))
    tile_icons(res)
    for name, mode in CREATE_MAPS + OFFLINE_MAPS:
        preview(os.path.join(res, "preview", f"preview_{name}.png"), name, mode)


def main():
    res = genlib.resources()
    for rel, tree in (("prefabs/ui/PlayInfo", play_info()), ("prefabs/ui/PrimeOnly", prime_only()),
                      ("prefabs/ui/ServerBrowser", server_browser()), ("prefabs/ui/ServerItem", server_item()),
                      ("prefabs/ui/MapItem", map_item()), ("prefabs/ModeIH", mode_ih())):
        genlib.write_json(os.path.join(res, rel + ".json"), tree)
    genlib.patch_start_scene(res, patch_scene)
    pictures(res)


if __name__ == "__main__":
    main()
