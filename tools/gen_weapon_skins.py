#!/usr/bin/env python3
"""Generates a few weapon skin textures and the AK family's full stock texture.

A skin is the weapon's side view (the drawing of tools/gen_weapon_textures.py, so the model's
texels line up) in other colours. Output:

  resources/weapons/skins/w_ak47_confrontation.png   skin 1: red and black
  resources/weapons/skins/w_awp_icescale.png         skin 13: ice blue
  resources/weapons/skins/w_awp_icescale_alt.png     skin 13 on the scoped sniper rifle: pale ice
  resources/weapons/skins/w_glock18_chocolote.png    skin 22: brown
  resources/Res/w_ak47_full.png                      the rifle's own look, for the menu previews
                                                     of the rifles whose texture name is w_ak47
                                                     and that show it "_full"

Skins without a texture show the grey built-in texture. Standard library only; the output is the
same on every run. Usage: tools/gen_weapon_skins.py [resources folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
import gen_weapon_textures as wt  # noqa: E402

# skin texture name: (drawing, colour changes to the shared palette)
SKINS = {
    "w_ak47_confrontation": ("w_ak47", dict(s=(150, 28, 30), l=(210, 60, 52), d=(24, 22, 24), w=(36, 32, 34),
                                            k=(20, 18, 20))),
    "w_awp_icescale": ("w_awp", dict(o=(92, 160, 214), s=(200, 228, 246), k=(52, 84, 120))),
    "w_awp_icescale_alt": ("w_awp", dict(o=(178, 214, 238), s=(236, 246, 252), k=(92, 130, 168))),
    "w_glock18_chocolote": ("w_glock18", dict(s=(104, 62, 34), l=(150, 96, 56), p=(70, 40, 22), k=(46, 26, 14))),
}


def draw(path, art, palette):
    pixels = {}
    for y, row in enumerate(art):
        for x, ch in enumerate(row):
            if ch != ".":
                pixels[(x, y)] = palette[ch] + (255,)
    wt.write_drawing(path, len(art[0]), len(art), pixels)


def main():
    root = genlib.resources()
    out = os.path.join(root, "weapons", "skins")
    for name, (drawing, colours) in SKINS.items():
        art = wt.ITEMS[drawing][1]
        draw(os.path.join(out, name + ".png"), art, dict(wt.PALETTE, **colours))
    draw(os.path.join(root, "Res", "w_ak47_full.png"), wt.ITEMS["w_ak47"][1], wt.PALETTE)


if __name__ == "__main__":
    main()
