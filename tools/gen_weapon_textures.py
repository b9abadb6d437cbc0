#!/usr/bin/env python3
"""Generates the side-view textures, marker masks, icons and parts the weapon models are built from.

The catalogue (resources/Res/res.txt) names each weapon's texture; every weapon drawn by
tools/weapon_art.py gets, under resources/Res/:
  NAME.png        the side view (transparent where there is nothing)
  NAME_mask.png   the marker mask:
    - red (255, 0, 0) marks the thick part of the model (three voxels deep instead of one);
    - single marker pixels give the model's origin (trigger) and its mount points. Blue is read
      first, green only when blue is 0:
          trigger  (r, 51, 0)     muzzle   (r, 153, 0)    magazine (r, 255, 0)
          scope    (r, 0, 255)    stock    (r, 0, 153)    foregrip (r, 0, 51)
      with r = 255 when the marker sits on a thick texel (so it stays thick) and 0 elsewhere.
  NAME_icon.png   the whole weapon (its magazine and stock fitted) four times enlarged in the upper
                  left corner of a transparent power-of-two picture, the way the catalogue measures
                  icons, never taller than wide.
The catalogue finds a weapon's magazine and stock as "magazine_"/"stock_" + class name + "_" + the
texture name's second piece, else "magazine_"/"stock_" + class name (with "_short" for the short
magazines, "_ak" for the AK stock); this writes the weapons' own parts and every class's, so every
weapon finds both. The weapons whose skins cover their magazine and stock (AK12, BIZON,
KRISSVECTOR, THOMPSON) have their own parts drawn on the weapon's grid, each part where it sits on
the weapon, and a NAME_full.png with everything in place (their look in the menus).

Also: the items drawn by templates get only their icons; the scopes their side views and icons;
the sniper rifle's second look "w_awps" (in sand colours, no mask of its own); the attachments
under resources/Res/attach/ (muzzle_silencer, foregrip_vertical) with their icons.

Standard library only; the output is the same on every run.
Usage: tools/gen_weapon_textures.py [resources folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
import weapon_art as wa  # noqa: E402

PALETTE = wa.PALETTE
WPNCAT = ["pistol", "shotgun", "smg", "rifle", "sr", "mg", "knife", "block", "hands", "extra"]
SHORT_MAGAZINE = {19, 20, 21, 27, 59, 61}  # the ids whose class magazine is the "_short" one
AK_STOCK = {1, 32}

MARKERS = {
    "trigger": (51, 0),
    "muzzle": (153, 0),
    "magazine": (255, 0),
    "scope": (0, 255),
    "stock": (0, 153),
    "foregrip": (0, 51),
}

# The attachments' drawings, as before: (folder, art rows, thick characters, markers).
ATTACHMENTS = {
    "muzzle_silencer": ("attach", ["kkkkkkkkkk", "klllllllll", "kkkkkkkkkk"], "kl", {"trigger": (0, 1)}),
    "foregrip_vertical": ("attach", ["pppp", ".pp.", ".pp.", ".pp.", ".pp.", ".pk."], "", {"trigger": (1, 0)}),
}

# Side views of the scopes (their models are templates; the catalogue loads the picture and icon).
SCOPES = {
    "scope_mars": ["..kk....", "kkkkkkkk", "krrrkkkk", "kkkkkkkk", ".k....k."],
    "scope_reddot": [".kkkk.", "kkrrkk", "kkkkkk", ".k..k."],
    "scope_sightmark": ["kkkkkkk.", "kllllkkk", "kkkkkkkk", ".k...k.."],
    "scope_eotech": ["kkkkkkk", "k.....k", "k..r..k", "kkkkkkk", "kkkkkkk"],
    "scope_aimpoint": [".kkkkk.", "kkkkkkk", "kkrkkkk", "kkkkkkk", ".k...k."],
    "scope_acog": ["...kk....", "kkkkkkkkk", "kkkkkklll", "kkkkkkkkk", ".k....k.."],
    "scope_sniper": ["kkk..........kkkk", "kkkkkkkkkkkkkkkkk", "kbbkkkkkkkkkkkbbk", "kkkkkkkkkkkkkkkkk",
                     "kkk...k...k..kkkk"],
}


def read_catalogue(res):
    """[(id, category, code name, texture name, sub-id)] of the catalogue's item lines."""
    out = []
    with open(os.path.join(res, "Res", "res.txt"), encoding="utf-8") as f:
        for line in f:
            w = line.split()
            if len(w) >= 6 and w[0] == "item":
                out.append((int(w[1]), int(w[2]), w[3], w[4], int(w[5])))
    return out


def write_texels(path, width, height, texels):
    """texels: {(x, y from top): (r, g, b, a)}; the rest is transparent."""
    genlib.write_png(path, width, height,
                     [[texels.get((x, y), (0, 0, 0, 0)) for x in range(width)] for y in range(height)])


def colours(drawing, palette=None):
    palette = palette or PALETTE
    return {p: tuple(palette[ch]) + (255,) for p, ch in drawing.texels().items()}


def mask(drawing):
    out = {}
    for p, ch in drawing.texels().items():
        if ch in drawing.thick:
            out[p] = (255, 0, 0, 255)
    for kind, p in drawing.markers.items():
        g, b = MARKERS[kind]
        out[p] = (255 if p in out else 0, g, b, 255)
    return out


def pow2(n):
    p = 1
    while p < n:
        p *= 2
    return p


def icon_texels(texels, scale=4):
    """The texels enlarged `scale` times, from the upper left corner; with the picture's size."""
    out = {}
    for (x, y), c in texels.items():
        for dy in range(scale):
            for dx in range(scale):
                out[(x * scale + dx, y * scale + dy)] = c
    w = max(x for x, _ in texels) + 1
    h = max(y for _, y in texels) + 1
    # Never taller than wide: the catalogue takes an icon's proportion as its width over its height
    # in whole numbers, and a taller picture gets 0 and is drawn with no size.
    return max(pow2(w * scale), pow2(h * scale)), pow2(h * scale), out


def write_icon(path, texels):
    write_texels(path, *icon_texels(texels))


def write_part(folder, name, drawing, palette=None, with_mask=True):
    write_texels(os.path.join(folder, name + ".png"), drawing.width, drawing.height, colours(drawing, palette))
    if with_mask:
        write_texels(os.path.join(folder, name + "_mask.png"), drawing.width, drawing.height, mask(drawing))


def class_parts(item_id, subid):
    """(magazine, stock) Drawings the catalogue falls back to for a weapon of this id and class."""
    cname = WPNCAT[subid]
    m = wa.CLASS_MAGAZINES[cname + ("_short" if item_id in SHORT_MAGAZINE else "")]
    s = wa.CLASS_STOCKS[cname + ("_ak" if item_id in AK_STOCK else "")]
    return wa.magazine(*m), wa.stock(*s)


def weapon_layers(item_id, code, subid):
    """[body, magazine, stock] on one grid (the parts None where the weapon has no mount), and
    whether the weapon's own parts are drawn on the body's grid."""
    body = wa.body(code)
    own_m, own_s = wa.parts(code)
    fall_m, fall_s = class_parts(item_id, subid)
    m, s = own_m or fall_m, own_s or fall_s
    grid = wa.layers(body, [("magazine", m), ("stock", s)])
    it = iter(grid[1:])
    placed_m = next(it) if "magazine" in body.markers else None
    placed_s = next(it) if "stock" in body.markers else None
    return body, grid[0], placed_m, placed_s, own_m, own_s


def whole(layers):
    """The union of the texels of Drawings of one grid, the first drawn over the others."""
    out = {}
    for d in reversed([d for d in layers if d]):
        out.update(d.texels())
    return out


def make_weapon(res, item_id, code, texname, subid):
    out = os.path.join(res, "Res")
    body, gbody, gm, gs, own_m, own_s = weapon_layers(item_id, code, subid)
    cname, short = WPNCAT[subid], texname.split("_")[1]
    full = whole([gbody, gm, gs])
    if code in wa.FULL:
        # Everything on the grid of the whole weapon, so that one picture covers the three models.
        write_part(out, texname, gbody)
        write_texels(os.path.join(out, texname + "_full.png"), gbody.width, gbody.height,
                     {p: tuple(PALETTE[ch]) + (255,) for p, ch in full.items()})
        if gm:
            write_part(out, f"magazine_{cname}_{short}", gm)
        if gs:
            write_part(out, f"stock_{cname}_{short}", gs)
    else:
        write_part(out, texname, body)
        if own_m and "magazine" in body.markers:
            write_part(out, f"magazine_{cname}_{short}", own_m)
        if own_s and "stock" in body.markers:
            write_part(out, f"stock_{cname}_{short}", own_s)
    write_icon(os.path.join(out, texname + "_icon.png"), {p: tuple(PALETTE[ch]) + (255,) for p, ch in full.items()})
    if item_id == 34:
        # The second look, shown while a scope is fitted: the same drawing in sand colours.
        write_part(out, texname + "s", body, dict(PALETTE, o=(176, 150, 100)), with_mask=False)


def make_class_parts(res):
    out = os.path.join(res, "Res")
    for name, (kind, swaps) in wa.CLASS_MAGAZINES.items():
        write_part(out, "magazine_" + name, wa.magazine(kind, swaps))
    for name, (kind, swaps) in wa.CLASS_STOCKS.items():
        write_part(out, "stock_" + name, wa.stock(kind, swaps))
    # The rifle's magazine and stock are also attachment items with icons of their own.
    for name in ("magazine_rifle", "stock_rifle"):
        kind, swaps = (wa.CLASS_MAGAZINES if name.startswith("magazine") else wa.CLASS_STOCKS)["rifle"]
        d = wa.magazine(kind, swaps) if name.startswith("magazine") else wa.stock(kind, swaps)
        write_icon(os.path.join(out, name + "_icon.png"), colours(d))


def main():
    res = genlib.resources()
    catalogue = read_catalogue(res)
    for item_id, cat, code, texname, subid in catalogue:
        if cat == 0 and code in wa.WEAPONS:
            make_weapon(res, item_id, code, texname, subid)
        elif cat == 0 and texname in wa.ICON_ONLY:
            d = wa.Drawing(wa.ICON_ONLY[texname], "", {})
            write_icon(os.path.join(res, "Res", texname + "_icon.png"), colours(d))
    make_class_parts(res)
    for name, (folder, rows, thick, markers) in ATTACHMENTS.items():
        d = wa.Drawing(rows, thick, markers)
        write_part(os.path.join(res, "Res", folder), name, d)
        write_icon(os.path.join(res, "Res", folder, name + "_icon.png"), colours(d))
    for name, rows in SCOPES.items():
        d = wa.Drawing(rows, "", {})
        write_part(os.path.join(res, "Res"), name, d, with_mask=False)
        write_icon(os.path.join(res, "Res", name + "_icon.png"), colours(d))


if __name__ == "__main__":
    main()
