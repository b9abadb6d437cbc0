"""What the content generators (tools/gen_*.py) share: the resources folder they write into, PNG
and JSON files written the same way by all of them, the start scene's read-patch-write, and the
yes/no shapes some of them draw with.

Every generator's output must be the same on every run and every machine (tools/regenerate checks
the committed files against it), so nothing here depends on the time, the locale or hash order.
Standard library only.
"""

import json
import os
import struct
import sys
import zlib

# ------------------------------------------------------------------------------------- files


def resources():
    """The resources folder a generator writes into: its only argument, by default the checkout's.
    Ends the program when there is no such folder."""
    res = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(os.path.abspath(__file__)), "..",
                                                             "resources")
    if not os.path.isdir(res):
        sys.exit(f"no resources folder at {res}")
    return res


def _make_parent(path):
    folder = os.path.dirname(path)
    if folder:
        os.makedirs(folder, exist_ok=True)


def write_json(path, data, indent=2, separators=None):
    """`data` as JSON text with a final newline (two-space indent unless told otherwise)."""
    _make_parent(path)
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(data, indent=indent, separators=separators, ensure_ascii=False) + "\n")


# ------------------------------------------------------------------------------------- PNG


def _chunk(kind, data):
    body = kind + data
    return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)


def write_png(path, width, height, rows):
    """An 8-bit RGBA PNG, rows unfiltered and compressed at level 9. rows: top row first, each the
    row's packed RGBA bytes or a sequence of (r, g, b, a) values 0..255."""
    packed = (row if isinstance(row, (bytes, bytearray)) else b"".join(map(bytes, row)) for row in rows)
    raw = b"".join(b"\x00" + bytes(row) for row in packed)
    png = b"\x89PNG\r\n\x1a\n"
    png += _chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 6, 0, 0, 0))
    png += _chunk(b"IDAT", zlib.compress(raw, 9))
    png += _chunk(b"IEND", b"")
    _make_parent(path)
    with open(path, "wb") as f:
        f.write(png)


def channel(v):
    """A colour value rounded and held to 0..255."""
    return max(0, min(255, int(round(v))))


def draw_png(path, width, height, pixel, scale=1):
    """write_png of pixel(x, y) -> (r, g, b, a) with y from the top; each value is multiplied by
    `scale` (255 for values 0..1), rounded and held to 0..255."""
    rows = []
    for y in range(height):
        row = bytearray()
        for x in range(width):
            row += bytes(channel(c * scale) for c in pixel(x, y))
        rows.append(row)
    write_png(path, width, height, rows)


def draw_pictures(res, pictures):
    """draw_png of each {name: (width, height, pixel)} to res/name.png, in name order."""
    for name, (w, h, px) in sorted(pictures.items()):
        draw_png(os.path.join(res, name + ".png"), w, h, px)


def read_png(path):
    """(width, height, rows of (r, g, b, a) top first) of a PNG write_png wrote; None for others."""
    with open(path, "rb") as f:
        data = f.read()
    pos, idat, w, h = 8, b"", 0, 0
    while pos < len(data):
        n, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + n]
        if kind == b"IHDR":
            w, h, depth, colour = struct.unpack(">IIBB", body[:10])
            if depth != 8 or colour != 6:
                return None
        elif kind == b"IDAT":
            idat += body
        pos += 12 + n
    raw = zlib.decompress(idat)
    stride = 1 + 4 * w
    rows = []
    for y in range(h):
        line = raw[y * stride:(y + 1) * stride]
        if line[0] != 0:
            return None
        rows.append([tuple(line[1 + 4 * x:5 + 4 * x]) for x in range(w)])
    return w, h, rows


# ------------------------------------------------------------------------------------- the start scene

# The components of the start scene's "HUD" root in the order the game wakes and runs them.
# Several generators add theirs; each goes to its place in this order, so the scene comes out the
# same whichever generator runs first.
HUD_COMPONENTS = ("HUD", "GUITeam", "HUDIndicator", "HUDCrosshair", "HUDBadge", "Radar", "HUDScore",
                  "HUDWeapon")


def patch_start_scene(res, patch):
    """Reads res/scenes/start.json, lets patch(scene) change it and writes it back, the one way
    every generator writes it. Does nothing when GENLIB_SCENE_LATER is set: tools/regenerate runs
    the generators side by side that way and then applies their patches itself, one after another."""
    if os.environ.get("GENLIB_SCENE_LATER"):
        return
    path = os.path.join(res, "scenes", "start.json")
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    patch(scene)
    write_json(path, scene)


def root(scene, name):
    """The scene's root object called `name`."""
    return next(o for o in scene["objects"] if o.get("name") == name)


def place_root(scene, obj, after=(), before=None):
    """Puts the root object `obj` into the scene in place of the one of its name: right after the
    first root named in `after` (a name or a tuple of names) that is there, else right before the
    one named `before`, else last."""
    roots = [o for o in scene["objects"] if o.get("name") != obj["name"]]
    names = [o.get("name") for o in roots]
    anchors = (after,) if isinstance(after, str) else after
    at = next((names.index(a) + 1 for a in anchors if a in names), None)
    if at is None:
        at = names.index(before) if before in names else len(roots)
    roots.insert(at, obj)
    scene["objects"] = roots


def place_components(obj, types, order=()):
    """Gives obj one plain component of each of `types` (replacing any it has). One that `order`
    names goes before the first component ranked after it there, any other one last. Components
    that `order` does not name keep their places."""
    comps = [c for c in obj.get("components", []) if c.get("type") not in types]
    for t in types:
        at = len(comps)
        if t in order:
            later = order[order.index(t) + 1:]
            at = next((i for i, c in enumerate(comps) if c.get("type") in later), at)
        comps.insert(at, {"type": t})
    obj["components"] = comps


# ------------------------------------------------------------------------------------- shapes
# Yes/no shapes on the unit square (u, v in 0..1, v down), for pictures antialiased by sampling.


def circle(cx, cy, r):
    return lambda u, v: (u - cx) ** 2 + (v - cy) ** 2 <= r * r


def ring(cx, cy, r0, r1):
    return lambda u, v: r0 * r0 <= (u - cx) ** 2 + (v - cy) ** 2 <= r1 * r1


def box(x0, y0, x1, y1):
    return lambda u, v: x0 <= u <= x1 and y0 <= v <= y1


def union(*fs):
    return lambda u, v: any(f(u, v) for f in fs)


def minus(f, g):
    return lambda u, v: f(u, v) and not g(u, v)


def inside_polygon(px, py, pts):
    """Whether (px, py) lies inside the polygon through `pts` (even-odd rule)."""
    hit = False
    j = len(pts) - 1
    for i in range(len(pts)):
        xi, yi = pts[i]
        xj, yj = pts[j]
        if (yi > py) != (yj > py) and px < (xj - xi) * (py - yi) / (yj - yi) + xi:
            hit = not hit
        j = i
    return hit


def poly(*pts):
    return lambda u, v: inside_polygon(u, v, pts)
