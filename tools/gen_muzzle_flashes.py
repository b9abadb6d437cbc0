#!/usr/bin/env python3
"""Generates the muzzle-flash content, the kill counter model and the two materials they need.

Output under resources/:
  muzzletex/MuzzleK_V.png, MuzzleK_Vs.png   flash kind K 0..6 (rifle, submachine gun, shotgun,
                               pistol, compensator, silencer smoke, empty), variant V 0..1: the
                               front view (32 x 32, the flash seen along the barrel) and the side
                               view (64 x 32, the flame along the barrel, muzzle at the left)
  prefabs/MuzzleF.json         the front-only flash: one quad "Front" across the barrel
  prefabs/Muzzle.json          the flash with sides: "Front" plus the crossed quads "Side0", "Side1"
                               along the barrel (the flash's local z, which the weapon's turn of a
                               shown flash puts along the barrel)
  materials/particle_additive.json        the flash shader, added onto what is behind
  materials/vertex_color_alpha_co.json    vertex colours with alpha
  prefabs/statsfrag/statsfrag.json, statsfrag_mesh.json, statsfrag.png
                               the kill counter: a small plate (vertices 0..47) with six digit
                               quads at vertices 48..71, each bottom-right, bottom-left, top-left,
                               top-right; the texture holds the digits 0..9 side by side in one
                               row, digit d at u 0.048 + 0.078 d .. 0.11 + 0.078 d, v 0.74 .. 0.87

The flashes are drawn on black, as the additive shader adds black as nothing. Weapon models run
along +x from their trigger; a shown flash is turned by (0, 90, r), which puts its local z along
the barrel, so the front quad faces along z and the side quads lie along it.

Standard library only; the output is the same on every run. Usage:
  tools/gen_muzzle_flashes.py [resources folder]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from genlib import channel  # noqa: E402


# By kind: (core colour, outer colour, number of star points, spread, length of the side flame).
KINDS = [
    ((255, 244, 200), (255, 150, 40), 4, 1.0, 1.0),   # rifle
    ((255, 236, 190), (255, 170, 60), 5, 0.8, 0.7),   # submachine gun
    ((255, 230, 170), (255, 120, 30), 6, 1.2, 0.9),   # shotgun
    ((255, 240, 200), (255, 160, 50), 3, 0.7, 0.5),   # pistol
    ((255, 246, 214), (255, 140, 40), 3, 1.1, 0.6),   # compensator: side jets
    ((150, 150, 150), (90, 90, 90), 0, 0.9, 0.8),     # silencer smoke
    ((0, 0, 0), (0, 0, 0), 0, 0.0, 0.0),              # empty
]


def front(kind, variant, size=32):
    core, outer, points, spread, _ = KINDS[kind]
    img = []
    c = (size - 1) / 2.0
    turn = 0.35 * variant
    for y in range(size):
        row = []
        for x in range(size):
            dx, dy = (x - c) / c, (y - c) / c
            r = math.hypot(dx, dy)
            a = math.atan2(dy, dx) + turn
            if points:
                star = 0.35 + 0.65 * abs(math.cos(a * points / 2.0)) ** 6
            else:
                star = 0.75 + 0.25 * math.cos(a * 3 + variant)  # a soft puff
            reach = max(0.0, 1.0 - r / (spread * star + 1e-6)) if spread else 0.0
            glow = max(0.0, 1.0 - r * 2.2)
            w = min(1.0, reach * 1.3)
            col = [outer[i] * w + (core[i] - outer[i]) * glow for i in range(3)]
            alpha = min(1.0, w + glow)
            row.append((channel(col[0]), channel(col[1]), channel(col[2]), channel(alpha * 255)))
        img.append(row)
    return img


def side(kind, variant, w=64, h=32):
    core, outer, _, spread, length = KINDS[kind]
    img = []
    cy = (h - 1) / 2.0
    for y in range(h):
        row = []
        for x in range(w):
            t = x / (w - 1.0)  # 0 at the muzzle
            half = (0.15 + 0.5 * math.sin(math.pi * min(1.0, t / max(length, 1e-6))) * spread) * cy
            ripple = 1.0 + 0.15 * math.sin(t * 18 + variant * 2.1)
            dy = abs(y - cy) / max(half * ripple, 1e-6)
            inside = max(0.0, 1.0 - dy) * (1.0 - min(1.0, t / max(length, 1e-6))) if length else 0.0
            hot = inside ** 0.5 * max(0.0, 1.0 - t * 2.5)
            col = [outer[i] * inside + (core[i] - outer[i]) * hot for i in range(3)]
            row.append((channel(col[0]), channel(col[1]), channel(col[2]), channel(min(1.0, inside * 1.5) * 255)))
        img.append(row)
    return img


def quad_child(name, position, rotation, scale):
    return {
        "name": name,
        "transform": {"position": position, "rotation": rotation, "scale": scale},
        "components": [{"type": "MeshFilter", "mesh": "Quad"}, {"type": "MeshRenderer", "materials": []}],
        "children": [],
    }


def turn(axis, degrees):
    """A quaternion (x, y, z, w) turning about one axis."""
    s, c = math.sin(math.radians(degrees) / 2), math.cos(math.radians(degrees) / 2)
    q = [0.0, 0.0, 0.0, c]
    q["xyz".index(axis)] = s
    return q


def then(a, b):
    """The quaternion of turning by a, then by b."""
    ax, ay, az, aw = a
    bx, by, bz, bw = b
    return [bw * ax + bx * aw + by * az - bz * ay, bw * ay - bx * az + by * aw + bz * ax,
            bw * az + bx * ay - by * ax + bz * aw, bw * aw - bx * ax - by * ay - bz * az]


def rounded(q):
    return [round(v, 7) + 0.0 for v in q]


# A flash is as wide as FLASH texels of the weapon model at muzzle scale 1 (weapons fire with about
# 0.1: some 13 texels, a little wider than a rifle's barrel end), its side flames twice as long.
FLASH = 128.0


def templates(root):
    # The weapon turns each shown flash by (0, 90, r) about its muzzle mount: its local z then runs
    # along the barrel (the model's +x) and r spins it about the barrel. So the front quad, whose
    # face is the xy plane, looks along the barrel as it stands, and the side flames lie along z
    # (their texture's muzzle end, u = 0, at the muzzle).
    ident = [0.0, 0.0, 0.0, 1.0]
    along = turn("y", -90)                 # the quad's x onto z
    crossed = then(along, turn("z", 90))   # and that turned a quarter about the barrel
    front = [FLASH, FLASH, 1.0]
    side = [2 * FLASH, FLASH, 1.0]
    muzzle_f = {"name": "MuzzleF", "components": [],
                "children": [quad_child("Front", [0.0, 0.0, 0.0], ident, front)]}
    muzzle = {
        "name": "Muzzle",
        "components": [],
        "children": [
            quad_child("Front", [0.0, 0.0, 0.0], ident, front),
            quad_child("Side0", [0.0, 0.0, FLASH], rounded(along), side),
            quad_child("Side1", [0.0, 0.0, FLASH], rounded(crossed), side),
        ],
    }
    for name, obj in (("MuzzleF", muzzle_f), ("Muzzle", muzzle)):
        genlib.write_json(os.path.join(root, "prefabs", name + ".json"), obj)


def materials(root):
    mats = {
        "particle_additive": {"shader": "Particles/Additive", "properties": {"_TintColor": [0.5, 0.5, 0.5, 0.5]}},
        "vertex_color_alpha_co": {"shader": "Particles/Alpha Blended",
                                  "properties": {"_TintColor": [0.5, 0.5, 0.5, 0.5]}},
    }
    for name, m in mats.items():
        genlib.write_json(os.path.join(root, "materials", name + ".json"), m)


# --- the kill counter

SEGMENTS = {  # a b c d e f g, seven-segment digits
    0: "abcdef", 1: "bc", 2: "abdeg", 3: "abcdg", 4: "bcfg", 5: "acdfg", 6: "acdefg", 7: "abc", 8: "abcdefg",
    9: "abcdfg",
}


def counter_texture(size=256):
    plate = (38, 40, 44, 255)
    img = [[plate for _ in range(size)] for _ in range(size)]
    lit = (255, 150, 40, 255)
    dim = (64, 46, 36, 255)
    for d in range(10):
        u0, u1 = 0.048 + 0.078 * d, 0.11 + 0.078 * d
        x0, x1 = int(round(u0 * size)), int(round(u1 * size))
        # v counts from the bottom row; image rows from the top.
        y0, y1 = int(round((1 - 0.87) * size)), int(round((1 - 0.74) * size))
        for y in range(y0, y1):
            for x in range(x0, x1):
                img[y][x] = (16, 14, 14, 255)
        w, h = x1 - x0, y1 - y0
        t = max(2, w // 6)
        segs = {
            "a": (x0 + t, y0 + 1, x1 - t, y0 + 1 + t),
            "g": (x0 + t, y0 + h // 2 - t // 2, x1 - t, y0 + h // 2 - t // 2 + t),
            "d": (x0 + t, y1 - 1 - t, x1 - t, y1 - 1),
            "f": (x0 + 1, y0 + t, x0 + 1 + t, y0 + h // 2),
            "b": (x1 - 1 - t, y0 + t, x1 - 1, y0 + h // 2),
            "e": (x0 + 1, y0 + h // 2, x0 + 1 + t, y1 - t),
            "c": (x1 - 1 - t, y0 + h // 2, x1 - 1, y1 - t),
        }
        for name, (sx0, sy0, sx1, sy1) in segs.items():
            colour = lit if name in SEGMENTS[d] else dim
            for y in range(sy0, sy1):
                for x in range(sx0, sx1):
                    img[y][x] = colour
    return img


def counter_mesh():
    verts, uvs, tris = [], [], []

    def quad(corners, uv):
        base = len(verts) // 3
        for c in corners:
            verts.extend(c)
        for u in uv:
            uvs.extend(u)
        tris.extend([base, base + 1, base + 2, base, base + 2, base + 3])

    plate_uv = [(0.02, 0.3)] * 4
    # Vertices 0..47: the plate, a box 6.4 x 1.6 x 0.4 behind the digits and a bezel around them.
    x0, x1, y0, y1, z0, z1 = -3.2, 3.2, -0.8, 0.8, 0.0, 0.4
    box = [
        [(x1, y0, z0), (x0, y0, z0), (x0, y1, z0), (x1, y1, z0)],  # front (towards -z)
        [(x0, y0, z1), (x1, y0, z1), (x1, y1, z1), (x0, y1, z1)],
        [(x1, y0, z1), (x1, y0, z0), (x1, y1, z0), (x1, y1, z1)],
        [(x0, y0, z0), (x0, y0, z1), (x0, y1, z1), (x0, y1, z0)],
        [(x0, y1, z0), (x0, y1, z1), (x1, y1, z1), (x1, y1, z0)],
        [(x0, y0, z1), (x0, y0, z0), (x1, y0, z0), (x1, y0, z1)],
    ]
    for q in box:
        quad(q, plate_uv)
    zb = -0.02
    bezel = [
        [(x1, y1 - 0.15, zb), (x0, y1 - 0.15, zb), (x0, y1, zb), (x1, y1, zb)],
        [(x1, y0, zb), (x0, y0, zb), (x0, y0 + 0.15, zb), (x1, y0 + 0.15, zb)],
        [(x0 + 0.15, y0, zb), (x0, y0, zb), (x0, y1, zb), (x0 + 0.15, y1, zb)],
        [(x1, y0, zb), (x1 - 0.15, y0, zb), (x1 - 0.15, y1, zb), (x1, y1, zb)],
        [(0.05, y0, zb), (-0.05, y0, zb), (-0.05, y0 + 0.15, zb), (0.05, y0 + 0.15, zb)],
        [(0.05, y1 - 0.15, zb), (-0.05, y1 - 0.15, zb), (-0.05, y1, zb), (0.05, y1, zb)],
    ]
    for q in bezel:
        quad(q, plate_uv)
    # Vertices 48..71: the digits, most significant at the left as the counter faces -z.
    zd = -0.01
    for k in range(6):
        left = x0 + 0.2 + k * 1.0
        right = left + 0.8
        bl, tl, tr, br = (left, -0.6, zd), (left, 0.6, zd), (right, 0.6, zd), (right, -0.6, zd)
        # Starts at "0" so the counter reads 000000 before anything sets it.
        u0, v0, u1, v1 = 0.048, 0.74, 0.11, 0.87
        quad([br, bl, tl, tr], [(u1, v0), (u0, v0), (u0, v1), (u1, v1)])
    assert len(verts) // 3 == 72
    normals = []
    for i in range(0, len(verts), 12):
        a, b, c = verts[i:i + 3], verts[i + 3:i + 6], verts[i + 6:i + 9]
        e1 = [b[j] - a[j] for j in range(3)]
        e2 = [c[j] - a[j] for j in range(3)]
        n = [e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2], e1[0] * e2[1] - e1[1] * e2[0]]
        ln = math.sqrt(sum(v * v for v in n)) or 1.0
        normals.extend([round(-v / ln, 6) for v in n] * 4)
    return {"vertices": [round(v, 6) for v in verts], "normals": normals, "uv": [round(v, 6) for v in uvs],
            "submeshes": [tris]}


def counter(root):
    out = os.path.join(root, "prefabs", "statsfrag")
    genlib.write_png(os.path.join(out, "statsfrag.png"), 256, 256, counter_texture())
    genlib.write_json(os.path.join(out, "statsfrag_mesh.json"), counter_mesh(), indent=None)
    genlib.write_json(os.path.join(out, "statsfrag_mat.json"),
                      {"shader": "Unlit/Texture", "properties": {"_MainTex": "prefabs/statsfrag/statsfrag"}})
    obj = {
        "name": "statsfrag",
        "components": [],
        "children": [{
            "name": "counter",
            "transform": {"position": [0.0, 0.0, 0.0], "rotation": [0.0, 0.0, 0.0, 1.0], "scale": [0.05, 0.05, 0.05]},
            "components": [
                {"type": "MeshFilter", "mesh": "prefabs/statsfrag/statsfrag_mesh"},
                {"type": "MeshRenderer", "materials": ["prefabs/statsfrag/statsfrag_mat"]},
                {"type": "VisualCounterOnMesh", "_filter": "statsfrag/counter"},
            ],
            "children": [],
        }],
    }
    genlib.write_json(os.path.join(out, "statsfrag.json"), obj)


def main():
    root = genlib.resources()
    out = os.path.join(root, "muzzletex")
    for kind in range(7):
        for variant in range(2):
            genlib.write_png(os.path.join(out, "Muzzle%d_%d.png" % (kind, variant)), 32, 32, front(kind, variant))
            genlib.write_png(os.path.join(out, "Muzzle%d_%ds.png" % (kind, variant)), 64, 32, side(kind, variant))
    templates(root)
    materials(root)
    counter(root)


if __name__ == "__main__":
    main()
