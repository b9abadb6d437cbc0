#!/usr/bin/env python3
"""Generates the side-view textures and marker masks the weapon models are built from.

Each item gives two PNGs of the same size under resources/Res/ (attachments under
resources/Res/attach/): NAME.png, the side view (transparent where there is nothing), and
NAME_mask.png, the marker mask. In the mask:
  - red (255, 0, 0) marks the thick part of the model (three voxels deep instead of one);
  - single marker pixels give the model's origin (trigger) and its mount points. Blue is read
    first, green only when blue is 0:
        trigger  (r, 51, 0)     muzzle   (r, 153, 0)    magazine (r, 255, 0)
        scope    (r, 0, 255)    stock    (r, 0, 153)    foregrip (r, 0, 51)
    with r = 255 when the marker sits on a thick texel (so it stays thick) and 0 elsewhere.

The items and catalogue lines they suit ("item" id category code-name texture-name sub-id [cost]).
The ids are suggestions that keep clear of the ids the catalogue treats specially, except 34, whose
second look is "w_awps" (its mask falls back to the weapon's). The catalogue finds the textures by
texture name under res/ or res/attach/, the magazine and stock by "magazine_"/"stock_" + class name:
  item 2 0 glock18 w_glock18 0 200        pistol: trigger, magazine, muzzle
  item 5 0 ak47 w_ak47 3 2700             rifle: every mount point; magazine_rifle, stock_rifle
  item 8 0 nova w_nova 1 1200             shotgun: trigger, muzzle, stock, foregrip
  item 34 0 awp w_awp 4 4750              sniper rifle: trigger, muzzle, scope, magazine, stock
  item 40 0 knifect w_knifect 6 0         knife: trigger only, thick handle
  item 63 0 hegrenade w_hegrenade 9 300   grenade: all thick (the thin layer is left out)
  item 100 1 silencer muzzle_silencer 0   muzzle attachment, all thick
  item 110 2 vgrip foregrip_vertical 0    foregrip attachment

Every item also gets NAME_icon.png, the side view four times enlarged in the upper left corner of
a transparent power-of-two picture; "stock_rifle_ak" is the rifle stock in darker wood, and the
magazines and stocks of the other classes are the rifle's in other materials.

Standard library only. Usage: tools/gen_weapon_textures.py [resources folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402


def write_drawing(path, width, height, pixels):
    """pixels: dict (x, y_from_top) -> (r, g, b, a); the rest is transparent."""
    genlib.write_png(path, width, height,
                     [[pixels.get((x, y), (0, 0, 0, 0)) for x in range(width)] for y in range(height)])


MARKERS = {
    "trigger": (51, 0),
    "muzzle": (153, 0),
    "magazine": (255, 0),
    "scope": (0, 255),
    "stock": (0, 153),
    "foregrip": (0, 51),
}

# Palette shared by all drawings: character -> RGB. '.' is empty.
PALETTE = {
    "k": (40, 40, 44),     # black steel
    "s": (85, 88, 94),     # steel
    "l": (140, 144, 150),  # light steel
    "w": (139, 84, 40),    # wood
    "d": (96, 56, 26),     # dark wood
    "p": (60, 62, 52),     # polymer
    "o": (78, 92, 58),     # olive
    "e": (200, 204, 210),  # blade
}

# name: (folder, art rows top first, thick characters, {marker: (x, row from top)})
ITEMS = {
    "w_glock18": ("", [
        "................",
        "..sssssssssssss.",
        "..slllllllllls..",
        "..ssssssssssssk.",
        "..pppppppp......",
        "..ppp..kp.......",
        "..ppp.kk........",
        "..ppp...........",
        "..ppp...........",
        "..ppp...........",
    ], "s", {"trigger": (7, 5), "magazine": (3, 9), "muzzle": (14, 3)}),
    "w_ak47": ("", [
        "....................................",
        "..........kk................k.......",
        "....sssssssssssssssdddddddd.k.......",
        "....sllllllllllllssddddddddkkkkkkkkk",
        "....sssssssssssssssdddddddd.........",
        "......ww....k.......................",
        ".....www..kk........................",
        ".....ww.............................",
        "....ww..............................",
        "....................................",
    ], "sw", {"trigger": (12, 5), "magazine": (13, 5), "stock": (3, 3), "muzzle": (35, 3),
              "scope": (12, 1), "foregrip": (22, 5)}),
    "w_nova": ("", [
        "........................................",
        "...kkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkkk.",
        "...ssssssssssskkkkkkkkkkkkkkkkkkkkkkkkk.",
        "...sssssssssssppppppppppp...............",
        "....pp...k....ppppppppppp...............",
        "....ppp.kk..............................",
        ".....pp.................................",
        "........................................",
    ], "sp", {"trigger": (9, 4), "stock": (2, 2), "muzzle": (38, 2), "foregrip": (19, 4)}),
    "w_awp": ("", [
        "............................................",
        "............................................",
        "......oooooooooooooooooo....................",
        "......ossssssssssssssooookkkkkkkkkkkkkkkkkk.",
        "......oooooooooooooooooo....................",
        "........oo...k..............................",
        ".......ooo..kk..............................",
        ".......oo...................................",
        "............................................",
    ], "os", {"trigger": (13, 5), "magazine": (16, 5), "stock": (5, 3), "muzzle": (42, 3),
              "scope": (12, 1)}),
    "w_knifect": ("", [
        "....................",
        "..........eeeeeeeee.",
        "kkkkkkkkksllllllle..",
        "kkkkkkkkkseeeeeee...",
        "....................",
    ], "k", {"trigger": (4, 3)}),
    "w_hegrenade": ("", [
        "..ss....",
        ".sssss..",
        "..oo.s..",
        ".oooo...",
        "oooooo..",
        "oooooo..",
        "oooooo..",
        ".oooo...",
        "..oo....",
    ], "so", {"trigger": (2, 5)}),
    "magazine_rifle": ("", [
        "ssss...",
        "ssss...",
        ".kkkk..",
        ".kkkk..",
        "..kkkk.",
        "..kkkk.",
        "...kkkk",
        "....kkk",
    ], "", {"trigger": (0, 0)}),
    "stock_rifle": ("", [
        "...........",
        "ddwwwwwwwww",
        "ddwwwwwwwww",
        "ddwwwwwwww.",
        "ddwwwww....",
        "dd.........",
    ], "", {"trigger": (10, 2)}),
    "muzzle_silencer": ("attach", [
        "kkkkkkkkkk",
        "klllllllll",
        "kkkkkkkkkk",
    ], "kl", {"trigger": (0, 1)}),
    "foregrip_vertical": ("attach", [
        "pppp",
        ".pp.",
        ".pp.",
        ".pp.",
        ".pp.",
        ".pk.",
    ], "", {"trigger": (1, 0)}),
}


def make(root, name, folder, art, thick, markers, palette=None, with_mask=True):
    palette = palette or PALETTE
    height, width = len(art), len(art[0])
    assert all(len(r) == width for r in art), name
    tex, mask = {}, {}
    for y, row in enumerate(art):
        for x, ch in enumerate(row):
            if ch == ".":
                continue
            tex[(x, y)] = palette[ch] + (255,)
            if ch in thick:
                mask[(x, y)] = (255, 0, 0, 255)
    for kind, (x, y) in markers.items():
        g, b = MARKERS[kind]
        r = 255 if (x, y) in mask else 0
        mask[(x, y)] = (r, g, b, 255)
    out = os.path.join(root, "Res", folder) if folder else os.path.join(root, "Res")
    write_drawing(os.path.join(out, name + ".png"), width, height, tex)
    if with_mask:
        write_drawing(os.path.join(out, name + "_mask.png"), width, height, mask)
    return tex, width, height


def pow2(n):
    p = 1
    while p < n:
        p *= 2
    return p


def make_icon(root, name, folder, tex, width, height, scale=4):
    """NAME_icon.png: the side view enlarged and drawn into the upper left corner of a transparent
    power-of-two picture, the way the catalogue measures icons."""
    icon = {}
    for (x, y), c in tex.items():
        for dy in range(scale):
            for dx in range(scale):
                icon[(x * scale + dx, y * scale + dy)] = c
    out = os.path.join(root, "Res", folder) if folder else os.path.join(root, "Res")
    write_drawing(os.path.join(out, name + "_icon.png"), pow2(width * scale), pow2(height * scale), icon)


def main():
    root = genlib.resources()
    for name, (folder, art, thick, markers) in ITEMS.items():
        tex, width, height = make(root, name, folder, art, thick, markers)
        make_icon(root, name, folder, tex, width, height)
    # The stock that the rifles of the AK family fall back to.
    folder, art, thick, markers = ITEMS["stock_rifle"]
    make(root, "stock_rifle_ak", folder, art, thick, markers, dict(PALETTE, w=(110, 66, 30)))
    # The plain parts of the other classes (the catalogue looks for "magazine_"/"stock_" + class
    # name, with "_short" for some magazines), drawn like the rifle's in other materials.
    folder, art, thick, markers = ITEMS["magazine_rifle"]
    for name, colours in [("magazine_pistol", dict(k=(60, 62, 52))), ("magazine_smg", {}),
                          ("magazine_smg_short", {}), ("magazine_rifle_short", {}),
                          ("magazine_sr", dict(k=(78, 92, 58))), ("magazine_mg", dict(k=(85, 88, 94))),
                          ("magazine_mg_short", dict(k=(85, 88, 94)))]:
        make(root, name, folder, art, thick, markers, dict(PALETTE, **colours))
    folder, art, thick, markers = ITEMS["stock_rifle"]
    for name, colours in [("stock_smg", dict(w=(60, 62, 52))), ("stock_shotgun", {}),
                          ("stock_sr", dict(w=(78, 92, 58))), ("stock_mg", dict(w=(60, 62, 52)))]:
        make(root, name, folder, art, thick, markers, dict(PALETTE, **colours))
    # The sniper rifle's second look: the same drawing in sand colours, no mask of its own.
    folder, art, thick, markers = ITEMS["w_awp"]
    make(root, "w_awps", folder, art, thick, markers, dict(PALETTE, o=(176, 150, 100)), with_mask=False)


if __name__ == "__main__":
    main()
