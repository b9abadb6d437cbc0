"""The side views of the catalogue's weapons, drawn from a few parts per class.

Every weapon is drawn as palette characters on a small grid (one character a texel, '.' empty),
with the model's thick characters and its marker points, the way tools/gen_weapon_textures.py
writes them out and tools/gen_weapon_skins.py repaints them. A weapon of a class is the class's
drawing with its own measures and features (lengths, materials, sights, muzzle, grip, how the
magazine and the stock look), so every weapon reads as its kind and differs from the others of its
class. Magazines and stocks are parts of their own, fitted at the weapon's marker points.

Nothing here writes files. Standard library only; the same drawings on every run.
"""

# Palette shared by all drawings: character -> RGB. '.' is empty.
PALETTE = {
    "k": (40, 40, 44),     # black steel
    "s": (85, 88, 94),     # steel
    "l": (140, 144, 150),  # light steel
    "c": (182, 186, 194),  # bright steel, chrome
    "b": (52, 58, 72),     # blued steel
    "w": (139, 84, 40),    # wood
    "d": (96, 56, 26),     # dark wood
    "u": (170, 118, 66),   # light wood
    "a": (110, 66, 30),    # aged wood
    "p": (60, 62, 52),     # polymer
    "o": (78, 92, 58),     # olive
    "t": (168, 146, 102),  # tan
    "e": (200, 204, 210),  # blade
    "y": (190, 150, 60),   # brass
    "r": (118, 40, 36),    # red
    "h": (26, 26, 28),     # rubber
    "n": (222, 228, 236),  # snow
    "g": (104, 132, 70),   # green
}

MARKERS = ("trigger", "muzzle", "magazine", "scope", "stock", "foregrip")


class Art:
    """A drawing in progress: texels by (x, y) (y down, any sign) and marker points."""

    def __init__(self):
        self.px = {}
        self.marks = {}

    def put(self, x, y, ch):
        if ch == ".":
            self.px.pop((x, y), None)
        else:
            self.px[(x, y)] = ch

    def rect(self, x0, y0, x1, y1, ch):
        """Fills x0..x1 by y0..y1, both ends included."""
        for y in range(min(y0, y1), max(y0, y1) + 1):
            for x in range(min(x0, x1), max(x0, x1) + 1):
                self.put(x, y, ch)

    def row(self, y, x0, x1, ch):
        self.rect(x0, y, x1, y, ch)

    def stamp(self, x, y, rows, keep=False):
        """Draws rows of characters with their upper left at (x, y); '.' leaves the texel alone,
        ' ' clears it. With keep, only empty texels are drawn."""
        for j, line in enumerate(rows):
            for i, ch in enumerate(line):
                if ch == ".":
                    continue
                if keep and (x + i, y + j) in self.px:
                    continue
                self.put(x + i, y + j, "." if ch == " " else ch)

    def mark(self, name, x, y):
        assert name in MARKERS, name
        self.marks[name] = (x, y)

    def bounds(self):
        pts = list(self.px) + list(self.marks.values())
        return (min(p[0] for p in pts), min(p[1] for p in pts), max(p[0] for p in pts), max(p[1] for p in pts))

    def rows(self, box=None):
        """(art rows top first, markers) on the grid `box` (x0, y0, x1, y1), by default the
        drawing's own bounds."""
        x0, y0, x1, y1 = box or self.bounds()
        rows = ["".join(self.px.get((x, y), ".") for x in range(x0, x1 + 1)) for y in range(y0, y1 + 1)]
        marks = {k: (x - x0, y - y0) for k, (x, y) in self.marks.items()}
        return rows, marks


class Drawing:
    """A finished picture: art rows (top first), thick characters, markers {name: (x, y)}."""

    def __init__(self, rows, thick, markers):
        assert rows and all(len(r) == len(rows[0]) for r in rows)
        self.rows, self.thick, self.markers = rows, thick, markers

    @property
    def width(self):
        return len(self.rows[0])

    @property
    def height(self):
        return len(self.rows)

    def texels(self):
        """{(x, y): character} of the filled texels."""
        return {(x, y): ch for y, r in enumerate(self.rows) for x, ch in enumerate(r) if ch != "."}


def finish(art, thick, box=None):
    rows, marks = art.rows(box)
    return Drawing(rows, thick, marks)


# ------------------------------------------------------------------------------------- parts
# A magazine hangs from its upper left texel (its origin marker), a stock reaches back (left) from
# its origin, the texel that meets the receiver's middle row. Characters stand for materials and
# are swapped per weapon.

MAGAZINES = {
    # curved rifle magazine, 30 rounds
    "curved": ["ssss...", "ssss...", ".kkkk..", ".kkkk..", "..kkkk.", "..kkkk.", "...kkkk", "....kkk"],
    "curved_short": ["sss...", "kkkk..", ".kkkk.", ".kkkk.", "..kkkk", "...kkk"],
    "curved_long": ["ssss....", "kkkk....", ".kkkk...", ".kkkk...", "..kkkk..", "..kkkk..", "...kkkk.",
                    "....kkkk", ".....kkk"],
    # straight-walled rifle magazine with its slight curve at the bottom
    "straight": ["kkk.", "kkk.", "kkk.", "kkk.", ".kkk", ".kkk", ".kkk"],
    "straight_short": ["kkk.", "kkk.", "kkk.", ".kkk", ".kkk"],
    # see-through polymer magazines show the rounds as a lighter stripe
    "window": ["ppp.", "plp.", "plp.", "plp.", ".plp", ".plp", ".ppp"],
    # box magazine of a precision rifle
    "box": ["kkkk", "kkkk", "kkkk"],
    "box_long": ["kkkk", "kkkk", "kkkk", "kkkk", ".kkk"],
    # submachine gun sticks
    "stick": ["kk", "kk", "kk", "kk", "kk", "kk", "kk"],
    "stick_short": ["kk", "kk", "kk", "kk", "kk"],
    "stick_long": ["kk", "kk", "kk", "kk", "kk", "kk", "kk", "kk", "kk"],
    "smg_curved": ["kk..", "kk..", "kkk.", ".kk.", ".kkk", "..kk", "..kk"],
    # machine gun belt box
    "belt_box": ["kkkkkk", "klllkk", "kkkkkk", "kkkkkk", ".kkkk."],
    # drum
    "drum": [".kkkk.", "kkllkk", "klkklk", "klkklk", "kkllkk", ".kkkk."],
    # pistol baseplate below the grip
    "pistol": ["kkk", ".kk"],
    "pistol_long": ["kk", "kk", "kk", "kk", "kk", "kk"],
    # a box magazine for a shotgun
    "shotgun_box": ["kkkk", "kkkk", "kkkk", ".kkk"],
    # a plain small part, for the classes whose weapons have no such mount
    "plain": ["kk", "kk"],
}

# name: (rows, origin)
STOCKS = {
    "ak_wood": (["ddwwwwwwwww", "ddwwwwwwwww", "ddwwwwwwww.", "ddwwwww....", "dd........."], (10, 1)),
    "ak_wood_long": (["ddwwwwwwwwwww", "ddwwwwwwwwwww", "ddwwwwwwwwww.", "ddwwwwwww....", "ddwww........",
                      "dd..........."], (12, 1)),
    # solid fixed stock of an AR-pattern rifle
    "a2": (["hkkkkkkkkkk", "hkkkkkkkkkk", "hkkkkkkkkk.", "hkkkkkk....", "hkk........"], (10, 1)),
    # tube and sliding butt
    "collapsible": (["hkkkkk.....", "hkkkkkkkkkk", "hkkkkk.....", "hkkkk......", "hkk........"], (10, 1)),
    # the chunkier sliding butt of newer rifles
    "collapsible_big": (["hkkkkkk.....", "hkkkkkkkkkkk", "hkkkkkk.....", "hkkkkk......", "hkkkk.......",
                         "hkk........."], (11, 1)),
    # a frame with an opening, folding or fixed
    "skeleton": (["kkkkkkkkkk", "k.......kk", "k.....kkk.", "kkkkkkk...", "kk........"], (9, 1)),
    "skeleton_long": (["kkkkkkkkkkkk", "k.........kk", "k.......kkk.", "k....kkkk...", "kkkkkk......",
                       "kk.........."], (11, 1)),
    # a side-folding tube stock
    "folding_tube": (["kk.........", "kkkkkkkkkkk", "kk.......k.", "kk........."], (10, 1)),
    # wire stock of a compact gun
    "wire": (["k.......", "kkkkkkkk", "k.......", "k.......", "kkkkkkkk"], (7, 1)),
    "wire_short": (["k.....", "kkkkkk", "k.....", "kkkkkk"], (5, 1)),
    # the long thumbhole stock of a sniper rifle
    "thumbhole": (["ooooooooooo..", "oooooooooooo.", "ooooo....oooo", "oooooo..ooo..", "oooooooooo...",
                   "oo..........."], (12, 1)),
    # adjustable precision stock with a cheek rest
    "precision": (["kkkkkkkkkk...", "hkkkkkkkkkkkk", "hkk....kkk...", "hkkkkkkkk....", "hkk.........."],
                  (12, 1)),
    # the wood of a classic rifle reaching back from the wrist
    "rifle_wood": (["..............", "wwwwwwwwwww...", "dwwwwwwwwwwwww", "dwwwwwwwwww...", "dwwwwww.......",
                    "dww..........."], (13, 2)),
    # a shotgun's wooden butt with its pistol grip shape
    "shotgun_wood": (["ddwwwwwwwwww", "ddwwwwwwwwww", "ddwwwwwwwww.", "ddwwwwww....", "ddww........"], (11, 1)),
    "shotgun_polymer": (["hppppppppppp", "hppppppppppp", "hpppppppppp.", "hppppppp....", "hppp........"],
                        (11, 1)),
    # a machine gun's butt
    "mg_butt": (["hkkkkkkkkkkk", "hkkkkkkkkkkk", "hkkkkkkkkkk.", "hkkkkkkk....", "hkkkk.......",
                 "hkk........."], (11, 1)),
    "mg_wood": (["dwwwwwwwwwww", "dw......wwww", "dw....wwwww.", "dwwwwwwww...", "dww........."], (11, 1)),
    # a bullpup's butt pad
    "pad": (["h", "h", "h", "h"], (0, 1)),
    # a compact gun's short butt
    "short_butt": (["hkkkkk", "hkkkkk", "hkkk..", "hk...."], (5, 1)),
    # detachable shoulder stock of a pistol
    "pistol_stock": (["wwwww", "wwww.", "ww..."], (4, 0)),
    "plain": (["kk", "kk"], (1, 0)),
}


def part(rows, origin, swaps=None, thick=""):
    """A part's Drawing with its origin marked as the trigger (the model's origin)."""
    rows = ["".join((swaps or {}).get(ch, ch) for ch in r) for r in rows]
    return Drawing(rows, thick, {"trigger": origin})


def magazine(kind, swaps=None):
    return part(MAGAZINES[kind], (0, 0), swaps)


def stock(kind, swaps=None):
    rows, origin = STOCKS[kind]
    return part(rows, origin, swaps)


def layers(body, parts):
    """The body and each (marker name, part Drawing) on one grid that holds them all, each part
    placed at its marker with its origin marked there: [body, part, ...] as Drawings of one size
    (the parts of names the body has no marker for are left out)."""
    placed = []
    for name, p in parts:
        if not p or name not in body.markers:
            continue
        mx, my = body.markers[name]
        ox, oy = p.markers["trigger"]
        placed.append({(mx + x - ox, my + y - oy): ch for (x, y), ch in p.texels().items()})
    pts = list(body.texels()) + list(body.markers.values()) + [q for t in placed for q in t]
    x0, y0 = min(q[0] for q in pts), min(q[1] for q in pts)
    x1, y1 = max(q[0] for q in pts), max(q[1] for q in pts)

    def grid(texels, thick, marks):
        rows = ["".join(texels.get((x, y), ".") for x in range(x0, x1 + 1)) for y in range(y0, y1 + 1)]
        return Drawing(rows, thick, {k: (x - x0, y - y0) for k, (x, y) in marks.items()})

    out = [grid(body.texels(), body.thick, body.markers)]
    names = [n for n, p in parts if p and n in body.markers]
    for name, texels in zip(names, placed):
        out.append(grid(texels, "", {"trigger": body.markers[name]}))
    return out


def compose(body, parts):
    """The whole weapon as one Drawing on a grid that holds it all: `body` with each
    (marker name, part Drawing) fitted at that marker. The body's markers keep their places on the
    new grid; the parts are drawn under the body."""
    art = Art()
    for (x, y), ch in body.texels().items():
        art.put(x, y, ch)
    for name, p in parts:
        if not p or name not in body.markers:
            continue
        mx, my = body.markers[name]
        ox, oy = p.markers["trigger"]
        for (x, y), ch in p.texels().items():
            if (mx + x - ox, my + y - oy) not in art.px:
                art.put(mx + x - ox, my + y - oy, ch)
    for k, v in body.markers.items():
        art.marks[k] = v
    return finish(art, body.thick)


# ------------------------------------------------------------------------------------- long guns
# The receiver's rows are 0 (top), 1 (middle, the bore line) and 2; row 3 is the first below it.
# x = 0 is the receiver's rear end; the muzzle points to +x.


def front_sight(art, kind, x):
    if kind == "post":  # a post on its block
        art.rect(x - 1, 0, x, 0, "k")
        art.rect(x, -2, x, -1, "k")
    elif kind == "a2":  # the triangle of an AR-pattern rifle
        art.rect(x - 1, 0, x + 1, 0, "k")
        art.rect(x - 1, -1, x, -1, "k")
        art.put(x, -2, "k")
    elif kind == "hood":  # a ring round the post
        art.rect(x - 1, 0, x + 1, 0, "k")
        art.put(x - 1, -1, "k")
        art.put(x + 1, -1, "k")
        art.rect(x - 1, -2, x + 1, -2, "k")
    elif kind == "bead":  # a shotgun's bead
        art.put(x, -1, "c")


def muzzle_device(art, kind, xe, row=1):
    """Draws the device ending at xe; returns the muzzle's x."""
    if kind == "brake":  # a short brake, a row above and below the bore
        art.rect(xe - 1, row - 1, xe, row + 1, "k")
    elif kind == "slant":  # the slanted brake of the AK family
        art.rect(xe - 1, row, xe, row, "k")
        art.put(xe - 1, row - 1, "k")
    elif kind == "flash":  # a pronged flash hider
        art.rect(xe - 2, row, xe, row, "h")
        art.put(xe - 1, row - 1, "h")
        art.put(xe - 1, row + 1, "h")
    elif kind == "big":  # a heavy two-chamber brake
        art.rect(xe - 3, row - 1, xe, row + 1, "k")
        art.put(xe - 2, row - 1, "l")
        art.put(xe - 2, row + 1, "l")
    elif isinstance(kind, tuple) and kind[0] == "can":  # a built-in suppressor of length n
        art.rect(xe - kind[1] + 1, row - 1, xe, row + 1, kind[2] if len(kind) > 2 else "k")
    return xe


def long_gun(recv=14, recv_ch="s", port="l", hand=8, hand_ch="d", hand_style="full", vents=None, barrel=9,
             barrel_ch="k", fsight="post", fsight_x=None, muzzle=None, top=None, grip="slant", grip_ch="w",
             grip_x=2, trigger_dx=6, mag="front", stock_mark=True, scope=True, scope_y=None,
             foregrip=True, extras=(), thick=None):
    """A rifle-like gun. Returns (Art, thick characters)."""
    a = Art()
    a.rect(0, 0, recv - 1, 2, recv_ch)
    if port:  # the ejection port or the receiver's light middle stripe
        a.row(1, 2, recv - 3, port)
    hx0, hx1 = recv, recv + hand - 1
    if hand > 0:
        if hand_style == "full":
            a.rect(hx0, 0, hx1, 2, hand_ch)
        elif hand_style == "low":  # under the barrel only, the barrel above it
            a.rect(hx0, 1, hx1, 2, hand_ch)
            a.row(0, hx0, hx1, "k")
        elif hand_style == "slim":
            a.rect(hx0, 1, hx1, 2, hand_ch)
        elif hand_style == "taper":  # full at the receiver, the lower row ending short
            a.rect(hx0, 0, hx1, 1, hand_ch)
            a.row(2, hx0, hx1 - 2, hand_ch)
        if vents:
            for x in range(hx0 + 1, hx1, 2):
                a.put(x, 1, vents)
    xe = hx1 + barrel
    a.row(1, hx1 + 1, xe, barrel_ch)
    if fsight:
        front_sight(a, fsight, fsight_x if fsight_x is not None else hx1 + 2)
    if muzzle:
        muzzle_device(a, muzzle, xe)
    if top == "rail":
        for x in range(1, recv):
            a.put(x, -1, "k" if x % 2 else "h")
    elif top == "rail_long":
        for x in range(1, hx1 + 1):
            a.put(x, -1, "k" if x % 2 else "h")
    elif top == "ak":  # the rear sight block and the top cover's rib
        a.rect(recv - 4, -1, recv - 3, -1, "k")
    elif top == "handle":  # a carry handle over the receiver
        h0, h1 = 2, recv - 2
        a.row(-3, h0, h1, "k")
        a.rect(h0, -2, h0, -1, "k")
        a.rect(h1, -2, h1, -1, "k")
    elif isinstance(top, tuple) and top[0] == "handle":  # a carry handle from x0 to x1
        h0, h1 = top[1], top[2]
        a.row(-3, h0, h1, top[3] if len(top) > 3 else "k")
        a.rect(h0, -2, h0, -1, "k")
        a.rect(h1, -2, h1, -1, "k")
    elif isinstance(top, tuple) and top[0] == "optic":  # a built-in scope from x0 to x1
        o0, o1 = top[1], top[2]
        ch = top[3] if len(top) > 3 else "k"
        a.row(-2, o0, o1, ch)
        a.rect(o0, -3, o0 + 1, -1, ch)
        a.rect(o1 - 1, -3, o1, -1, ch)
        a.put((o0 + o1) // 2, -1, "k")
    gx = grip_x
    B = 3
    if grip == "slant":
        a.rect(gx, B, gx + 1, B, grip_ch)
        a.rect(gx - 1, B + 1, gx + 1, B + 1, grip_ch)
        a.rect(gx - 1, B + 2, gx, B + 2, grip_ch)
        a.rect(gx - 2, B + 3, gx - 1, B + 3, grip_ch)
    elif grip == "vertical":
        a.rect(gx, B, gx + 2, B, grip_ch)
        a.rect(gx, B + 1, gx + 1, B + 3, grip_ch)
    elif grip == "long":  # a grip that holds the magazine
        a.rect(gx, B, gx + 2, B + 3, grip_ch)
    tx = gx + trigger_dx
    a.put(tx, B, "k")
    a.rect(tx - 2, B + 1, tx - 1, B + 1, "k")
    a.mark("trigger", tx, B)
    if mag == "front":
        a.mark("magazine", tx + 1, B)
    elif mag == "grip":
        a.mark("magazine", gx, B + 4)
    elif mag == "rear":
        a.mark("magazine", gx - 6, B)
    elif isinstance(mag, tuple):
        a.mark("magazine", *mag)
    if stock_mark:
        a.mark("stock", -1, 1)
    if scope:
        a.mark("scope", tx, scope_y if scope_y is not None else -1)
    a.mark("muzzle", xe, 1)
    if foregrip and hand > 0:
        a.mark("foregrip", hx0 + hand // 2, B)
    for f in extras:
        f(a)
    return a, thick if thick is not None else recv_ch + grip_ch


def shotgun(recv=11, recv_ch="s", barrel=26, tube=24, pump=11, pump_at=1, pump_ch="p", grip="slant",
            grip_ch="p", grip_x=2, trigger_dx=6, top=None, fsight="bead", stock_mark=True, mag=None,
            extras=(), thick=None):
    """A pump or semi-automatic shotgun: a barrel over a tube, the fore-end round the tube."""
    a = Art()
    a.rect(0, 0, recv - 1, 2, recv_ch)
    xe = recv + barrel - 1
    a.row(0, recv, xe, "k")
    if tube:
        a.row(1, recv, recv + tube - 1, "h")
    if pump:
        a.rect(recv + pump_at, 1, recv + pump_at + pump - 1, 2, pump_ch)
    if fsight:
        front_sight(a, fsight, xe - 1)
    if top == "rib":
        a.row(-1, recv, xe - 1, "h")
    elif top == "rail":
        for x in range(1, recv):
            a.put(x, -1, "k" if x % 2 else "h")
    elif isinstance(top, tuple) and top[0] == "handle":
        h0, h1 = top[1], top[2]
        a.row(-3, h0, h1, "k")
        a.rect(h0, -2, h0, -1, "k")
        a.rect(h1, -2, h1, -1, "k")
    gx, B = grip_x, 3
    if grip == "slant":
        a.rect(gx, B, gx + 1, B, grip_ch)
        a.rect(gx - 1, B + 1, gx + 1, B + 1, grip_ch)
        a.rect(gx - 1, B + 2, gx, B + 2, grip_ch)
    elif grip == "vertical":
        a.rect(gx, B, gx + 2, B, grip_ch)
        a.rect(gx, B + 1, gx + 1, B + 3, grip_ch)
    elif grip == "long":
        a.rect(gx, B, gx + 2, B + 3, grip_ch)
    tx = gx + trigger_dx
    a.put(tx, B, "k")
    a.rect(tx - 2, B + 1, tx - 1, B + 1, "k")
    a.mark("trigger", tx, B)
    if mag == "grip":
        a.mark("magazine", gx, B + 4)
    elif mag == "front":
        a.mark("magazine", tx + 1, B)
    if stock_mark:
        a.mark("stock", -1, 1)
    a.mark("muzzle", xe, 0)
    if pump:
        a.mark("foregrip", recv + pump_at + pump // 2, B)
    for f in extras:
        f(a)
    return a, thick if thick is not None else recv_ch + grip_ch


# ------------------------------------------------------------------------------------- pistols


def pistol(slide=12, slide_ch="s", stripe="l", slide_rows=3, frame_ch="p", grip_ch=None, grip=5, grip_x=2,
           rake=True, barrel_out=1, hammer=False, extras=(), thick=None):
    """A semi-automatic pistol: slide rows 0..slide_rows-1 over the frame row, the grip below."""
    a = Art()
    grip_ch = grip_ch or frame_ch
    a.rect(0, 0, slide - 1, slide_rows - 1, slide_ch)
    if stripe:
        a.row(1, 1, slide - 3, stripe)
    if barrel_out:
        a.rect(slide, slide_rows - 1, slide + barrel_out - 1, slide_rows - 1, "k")
    F = slide_rows  # the frame row
    a.row(F, 0, slide - 5, frame_ch)
    if hammer:
        a.put(-1, 0, "k")
    gx = grip_x
    for i in range(grip):
        shift = (i // 2) if rake else 0
        a.rect(gx - shift, F + 1 + i, gx - shift + 2, F + 1 + i, grip_ch)
    tx = gx + 4
    a.put(tx, F + 1, "k")
    a.put(tx + 2, F + 1, frame_ch)
    a.put(tx + 2, F + 2, "k")
    a.rect(tx, F + 2, tx + 1, F + 2, "k")
    a.mark("trigger", tx, F + 1)
    last = grip - 1
    a.mark("magazine", gx - ((last // 2) if rake else 0), F + grip)
    a.mark("muzzle", slide + barrel_out - 1, slide_rows - 1)
    for f in extras:
        f(a)
    return a, thick if thick is not None else slide_ch


# ------------------------------------------------------------------------------------- small features


def at(x, y, rows, keep=False):
    """A feature: rows stamped with their upper left at (x, y)."""
    return lambda a: a.stamp(x, y, rows, keep)


def box(x0, y0, x1, y1, ch):
    return lambda a: a.rect(x0, y0, x1, y1, ch)


def bipod(x0, x1, row=2):
    """Folded bipod legs along the barrel."""
    return lambda a: a.row(row + 1, x0, x1, "k")


def bolt(x, ch="c"):
    """A bolt handle sticking out below the receiver's rear."""
    return lambda a: (a.put(x, 3, ch), a.put(x - 1, 4, ch))


def holes(y, x0, x1, ch, step=2):
    def f(a):
        for x in range(x0, x1 + 1, step):
            a.put(x, y, ch)
    return f


def mark(name, x, y):
    return lambda a: a.mark(name, x, y)


def second_pistol(dx, dy, ch):
    """The other gun of a pair, behind the first, in a darker finish."""
    def f(a):
        for (x, y), c in list(a.px.items()):
            if (x + dx, y + dy) not in a.px:
                a.put(x + dx, y + dy, ch if c not in "hk" else c)
    return f


def drawn(rows, thick, marks):
    """A drawing given as plain art rows, for the shapes no class builder makes."""
    a = Art()
    a.stamp(0, 0, rows)
    for k, v in marks.items():
        a.mark(k, *v)
    return a, thick


# ------------------------------------------------------------------------------------- the catalogue's weapons
# code name: (builder, its measures, magazine (kind, swaps) or None, stock (kind, swaps) or None).
# A magazine or stock of None takes the class's own part, when the weapon has the mount.

G = long_gun
S = shotgun
P = pistol

WEAPONS = {
    # --- rifles
    "AK47": (G, dict(recv=15, hand=8, hand_ch="d", barrel=9, muzzle="slant", top="ak"), None, None),
    "AKM": (G, dict(recv=15, hand=8, hand_ch="u", barrel=9, muzzle="slant", top="ak", grip_ch="u"),
            ("curved", {"s": "r", "k": "r"}), None),
    "AK12": (G, dict(recv=15, recv_ch="k", port="s", hand=9, hand_ch="p", vents="h", barrel=8, muzzle="brake",
                     top="rail_long", grip="vertical", grip_ch="p", trigger_dx=5),
             ("curved", {"s": "h", "k": "p"}), ("collapsible_big", {"k": "p"})),
    "AN94": (G, dict(recv=16, recv_ch="k", port="s", hand=7, hand_ch="p", barrel=9, muzzle="big", top="rail",
                     grip_ch="p"), ("curved", {"s": "k", "k": "p"}), ("skeleton", {"k": "p"})),
    "M4A4": (G, dict(recv=13, recv_ch="k", port="s", hand=9, hand_ch="k", vents="h", barrel=8, fsight="a2",
                     muzzle="flash", top="rail", grip="vertical", grip_ch="h", trigger_dx=5),
             ("straight", None), ("collapsible", None)),
    "M4A1": (G, dict(recv=13, recv_ch="k", port="s", hand=10, hand_ch="t", barrel=9, fsight=None, muzzle="flash",
                     top="rail_long", grip="vertical", grip_ch="t", trigger_dx=5),
             ("straight", {"k": "t"}), ("collapsible", {"k": "t"})),
    "HK416": (G, dict(recv=13, recv_ch="k", port="l", hand=11, hand_ch="k", vents="s", barrel=6, fsight="hood",
                      fsight_x=24, muzzle="brake", top="rail_long", grip="vertical", grip_ch="k", trigger_dx=5),
              ("straight", {"k": "s"}), ("collapsible_big", None)),
    "FAMAS": (G, dict(recv=22, recv_ch="p", port=None, hand=3, hand_ch="p", barrel=7, fsight=None, muzzle="flash",
                      top=("handle", 1, 20), grip="vertical", grip_ch="p", grip_x=13, trigger_dx=4, mag="rear",
                      scope_y=-4, extras=[bipod(17, 26)]),
              ("straight_short", None), ("pad", None)),
    "AUG": (G, dict(recv=20, recv_ch="o", port=None, hand=4, hand_ch="o", barrel=8, fsight=None, muzzle="flash",
                    top=("optic", 8, 18, "o"), grip="vertical", grip_ch="o", grip_x=12, trigger_dx=4, mag="rear",
                    scope_y=-4, extras=[box(9, 5, 17, 5, "o"), box(17, 3, 17, 4, "o"), box(21, 3, 22, 6, "o")]),
            ("window", {"p": "o"}), ("pad", {"h": "o"})),
    "QBZ95": (G, dict(recv=21, recv_ch="p", port="k", hand=3, hand_ch="p", barrel=10, fsight=None,
                      muzzle="flash", top=("handle", 7, 19), grip="vertical", grip_ch="p", grip_x=12,
                      trigger_dx=4, mag="rear", scope_y=-4),
              ("straight", {"k": "p"}), ("pad", None)),
    "TAR21": (G, dict(recv=20, recv_ch="t", port=None, hand=4, hand_ch="t", barrel=7, fsight=None, muzzle="flash",
                      top="rail", grip="vertical", grip_ch="h", grip_x=12, trigger_dx=4, mag="rear",
                      extras=[box(13, 3, 23, 3, "t"), box(17, 4, 23, 4, "t")]),
              ("straight", None), ("pad", {"h": "t"})),
    "SIG550S": (G, dict(recv=14, recv_ch="p", port="s", hand=9, hand_ch="p", barrel=9, fsight="hood",
                        muzzle="flash", top="rail", grip="vertical", grip_ch="p", trigger_dx=5,
                        extras=[bipod(20, 28)]),
                ("window", None), ("skeleton_long", {"k": "p"})),
    "SIG556": (G, dict(recv=14, recv_ch="k", port="s", hand=8, hand_ch="k", vents="h", barrel=7, fsight="a2",
                       muzzle="flash", top="rail_long", grip="vertical", grip_ch="p", trigger_dx=5),
               ("straight", None), ("skeleton", {"k": "h"})),
    "DAEWOOK2": (G, dict(recv=13, recv_ch="k", port="s", hand=9, hand_ch="p", barrel=8, fsight="a2",
                         muzzle="brake", top=("handle", 2, 10), grip="vertical", grip_ch="p", trigger_dx=5,
                         scope_y=-4),
                 ("straight", None), ("a2", {"k": "p"})),
    "GALIL": (G, dict(recv=15, hand=8, hand_ch="w", barrel=8, muzzle="flash", top="ak", grip_ch="p"),
              ("curved", {"s": "k"}), ("skeleton", {"k": "s"})),
    "SKS": (G, dict(recv=13, hand=11, hand_ch="w", hand_style="low", barrel=6, grip="none", trigger_dx=5,
                    extras=[box(24, 2, 29, 2, "c")]),
            ("box", {"k": "s"}), ("rifle_wood", None)),
    "G36": (G, dict(recv=15, recv_ch="p", port=None, hand=8, hand_ch="p", barrel=8, fsight=None, muzzle="flash",
                    top=("handle", 2, 13, "p"), grip="vertical", grip_ch="p", trigger_dx=5, scope_y=-4),
            ("window", None), ("skeleton_long", {"k": "p"})),
    # --- submachine guns
    "MP9": (G, dict(recv=10, recv_ch="p", port="k", hand=2, hand_ch="p", barrel=3, fsight=None, top="rail",
                    grip="long", grip_ch="p", trigger_dx=5, mag="grip", extras=[box(11, 3, 11, 4, "p")]),
            ("stick", None), ("wire_short", {"k": "p"})),
    "MAC10": (G, dict(recv=9, recv_ch="k", port=None, hand=0, barrel=2, fsight=None, grip="long", grip_ch="k",
                      grip_x=1, trigger_dx=4, mag="grip", foregrip=False,
                      extras=[box(0, -1, 8, -1, "k"), at(4, -2, ["s"])]),
              ("stick", {"k": "s"}), ("wire_short", None)),
    "FMG9": (G, dict(recv=11, recv_ch="p", port=None, hand=3, hand_ch="p", barrel=2, fsight=None, top="rail",
                     grip="long", grip_ch="p", grip_x=3, trigger_dx=5, mag="grip",
                     extras=[box(9, 3, 13, 3, "p")]),
             ("stick", None), ("short_butt", {"k": "p"})),
    "MP5SD": (G, dict(recv=12, recv_ch="k", port="s", hand=5, hand_ch="p", hand_style="slim", barrel=9,
                      fsight=None, muzzle=("can", 10), grip_ch="p", extras=[at(2, -1, ["k"])]),
              ("smg_curved", None), ("wire", None)),
    "VITYAZ": (G, dict(recv=14, recv_ch="k", port="s", hand=6, hand_ch="p", barrel=4, muzzle="flash", top="ak",
                       grip_ch="p"), ("stick_long", None), ("folding_tube", None)),
    "MP5": (G, dict(recv=12, recv_ch="k", port="s", hand=6, hand_ch="p", hand_style="slim", barrel=3,
                    fsight="hood", fsight_x=19, grip_ch="p", extras=[box(12, 0, 19, 0, "k"), at(2, -1, ["kk"])]),
            ("smg_curved", None), ("a2", {"k": "p"})),
    "UMP": (G, dict(recv=13, recv_ch="p", port=None, hand=5, hand_ch="p", barrel=2, fsight=None, top="rail",
                    grip="vertical", grip_ch="p", grip_x=3, trigger_dx=5, extras=[box(10, 3, 17, 3, "p")]),
            ("straight_short", None), ("skeleton", {"k": "p"})),
    "P90": (G, dict(recv=16, recv_ch="p", port=None, hand=2, hand_ch="p", barrel=2, fsight=None, grip="vertical",
                    grip_ch="p", grip_x=9, trigger_dx=3, mag=(2, -2), scope_y=-3, foregrip=False,
                    extras=[box(0, 3, 5, 4, "p"), box(13, 3, 17, 4, "p"), box(0, 5, 3, 5, "p")]),
            ("p90", None), ("pad", {"h": "p"})),
    "MP7": (G, dict(recv=11, recv_ch="p", port=None, hand=3, hand_ch="p", barrel=3, fsight=None, top="rail_long",
                    grip="long", grip_ch="p", grip_x=3, trigger_dx=5, mag="grip",
                    extras=[box(12, 3, 12, 5, "p")]),
            ("stick_long", None), ("wire_short", None)),
    "BIZON": (G, dict(recv=14, hand=6, hand_ch="p", barrel=5, muzzle="slant", top="ak", grip_ch="p",
                      mag=(15, 3)), ("helical", None), ("folding_tube", None)),
    "MICROUZI": (G, dict(recv=10, recv_ch="k", port=None, hand=0, barrel=2, fsight=None, grip="long",
                         grip_ch="p", grip_x=3, trigger_dx=4, mag="grip", foregrip=False,
                         extras=[box(1, -1, 8, -1, "k"), at(7, -2, ["s"])]),
                 ("stick_long", None), ("wire_short", None)),
    "KRISSVECTOR": (G, dict(recv=13, recv_ch="p", port=None, hand=3, hand_ch="p", barrel=3, fsight=None,
                            top="rail_long", grip="long", grip_ch="p", grip_x=4, trigger_dx=5, mag="grip",
                            extras=[box(9, 3, 14, 4, "p"), box(11, 5, 14, 5, "p")]),
                    ("stick_long", None), ("collapsible", {"k": "p"})),
    "THOMPSON": (G, dict(recv=13, recv_ch="b", hand=5, hand_ch="w", hand_style="slim", barrel=6, muzzle="brake",
                         grip_ch="w", trigger_dx=7, mag=(9, 3), extras=[holes(0, 18, 22, "b"), box(15, 3, 16, 5, "w")]),
                 ("drum", None), ("shotgun_wood", None)),
    # --- machine guns
    "M60": (G, dict(recv=16, recv_ch="k", port="s", hand=7, hand_ch="p", barrel=12, muzzle="flash",
                    top=("handle", 25, 29), grip_ch="p", extras=[bipod(29, 33)]),
            ("belt_box", {"k": "o", "l": "g"}), ("mg_butt", {"k": "p"})),
    "M249": (G, dict(recv=17, recv_ch="k", port="s", hand=6, hand_ch="h", vents="k", barrel=10, muzzle="flash",
                     top=("handle", 19, 23), grip="vertical", grip_ch="h", extras=[box(4, -1, 12, -1, "k"),
                                                                                   bipod(27, 31)]),
             ("belt_box", None), ("skeleton_long", None)),
    "NEGEV": (G, dict(recv=16, recv_ch="k", port="s", hand=7, hand_ch="k", barrel=10, muzzle="flash",
                      top=("handle", 4, 12), grip="vertical", grip_ch="p", scope_y=-4),
              ("belt_box", {"k": "p"}), ("skeleton", None)),
    "MGPK": (G, dict(recv=16, hand=0, barrel=17, muzzle="flash", top="ak", foregrip=False,
                     extras=[box(16, 2, 28, 2, "k"), box(20, -3, 23, -3, "w"), box(21, -2, 21, -1, "k")]),
             ("belt_box", {"k": "g", "l": "o"}), ("mg_wood", None)),
    "RPK": (G, dict(recv=15, hand=8, hand_ch="w", barrel=13, muzzle="slant", top="ak", extras=[bipod(30, 34)]),
            ("curved_long", None), ("ak_wood_long", None)),
    # --- sniper rifles
    "AWP": (G, dict(recv=18, recv_ch="o", port="s", hand=5, hand_ch="o", barrel=17, fsight=None, muzzle="brake",
                    grip_ch="o", trigger_dx=7, foregrip=False, thick="os", extras=[bolt(15)]), None, None),
    "SSCOUT": (G, dict(recv=14, recv_ch="k", port="s", hand=7, hand_ch="p", hand_style="taper", barrel=14,
                       fsight=None, grip_ch="p", foregrip=False, extras=[bolt(12)]),
               ("box", {"k": "h"}), ("precision", {"k": "p"})),
    "SSG08": (G, dict(recv=14, recv_ch="s", port="k", hand=8, hand_ch="b", barrel=15, fsight=None, muzzle="brake",
                      grip_ch="b", foregrip=False, extras=[bolt(12)]),
              ("box", {"k": "b"}), ("precision", {"k": "b"})),
    "SCARSSR": (G, dict(recv=15, recv_ch="t", port="k", hand=8, hand_ch="t", vents="k", barrel=12, fsight=None,
                        muzzle="brake", top="rail_long", grip="vertical", grip_ch="h", trigger_dx=5, foregrip=False),
                ("box_long", {"k": "h"}), ("collapsible_big", {"k": "t"})),
    "G3SG1": (G, dict(recv=17, recv_ch="k", port="s", hand=8, hand_ch="h", barrel=12, fsight="hood",
                      muzzle="flash", top="rail", grip_ch="h", foregrip=False),
              ("straight", None), ("precision", None)),
    "SVD": (G, dict(recv=15, hand=9, hand_ch="w", barrel=14, muzzle="slant", top="ak", grip="none", trigger_dx=4,
                    foregrip=False), ("box_long", None), ("skeleton_long", {"k": "w"})),
    "SV98": (G, dict(recv=16, recv_ch="k", port="s", hand=8, hand_ch="p", barrel=15, fsight=None, muzzle="big",
                     grip_ch="p", foregrip=False, extras=[bolt(13)]),
             ("box", None), ("skeleton_long", {"k": "p"})),
    "VINTOREZ": (G, dict(recv=13, hand=0, barrel=15, fsight=None, muzzle=("can", 15), top="ak", foregrip=False),
                 ("box", None), ("skeleton", {"k": "w"})),
    "VSS": (G, dict(recv=13, recv_ch="k", port="s", hand=0, barrel=14, fsight=None, muzzle=("can", 14, "h"),
                    top="rail", grip_ch="p", foregrip=False), ("box_long", None), ("skeleton_long", {"k": "p"})),
    "M14": (G, dict(recv=14, hand=12, hand_ch="w", hand_style="low", barrel=6, muzzle="flash", grip="none",
                    trigger_dx=4, foregrip=False), ("box_long", None), ("rifle_wood", None)),
    "SR25": (G, dict(recv=13, recv_ch="k", port="s", hand=12, hand_ch="k", vents="h", barrel=9, fsight=None,
                     muzzle="brake", top="rail_long", grip="vertical", grip_ch="h", trigger_dx=5, foregrip=False),
             ("box_long", None), ("a2", None)),
    "MK14": (G, dict(recv=14, recv_ch="s", port="l", hand=10, hand_ch="k", vents="h", barrel=8, fsight=None,
                     muzzle="flash", top="rail_long", grip="vertical", grip_ch="h", trigger_dx=5, foregrip=False),
             ("box_long", None), ("collapsible_big", None)),
    "BARRETT": (G, dict(recv=20, recv_ch="s", port="k", hand=6, hand_ch="k", barrel=14, fsight=None, muzzle="big",
                        top="rail", grip="vertical", grip_ch="h", foregrip=False,
                        extras=[box(0, -1, 19, -1, "s"), bipod(22, 26)]),
                ("box", {"k": "s"}), ("mg_butt", {"k": "s"})),
    "MOSIN": (G, dict(recv=12, recv_ch="b", port=None, hand=16, hand_ch="w", hand_style="low", barrel=5,
                      fsight="hood", grip="none", trigger_dx=4, foregrip=False, extras=[bolt(9)]),
              ("box", {"k": "b"}), ("rifle_wood", None)),
    "KAR98": (G, dict(recv=12, recv_ch="b", port=None, hand=13, hand_ch="d", hand_style="low", barrel=6,
                      grip="none", trigger_dx=4, foregrip=False, extras=[bolt(8, "l")]),
              ("box", {"k": "b"}), ("rifle_wood", {"w": "d", "d": "h"})),
    "AX50": (G, dict(recv=18, recv_ch="o", port="k", hand=8, hand_ch="k", vents="h", barrel=13, fsight=None,
                     muzzle="big", top="rail_long", grip="vertical", grip_ch="h", foregrip=False, extras=[bolt(15)]),
             ("box", None), ("precision", {"k": "o"})),
    # --- shotguns
    "NOVA": (S, dict(), None, ("shotgun_polymer", None)),
    "KTECKSG": (S, dict(recv=18, recv_ch="p", barrel=12, tube=11, pump=7, pump_ch="k", grip="vertical", grip_x=9,
                        trigger_dx=4, top="rail", extras=[box(18, 2, 28, 2, "h"), box(22, 3, 23, 5, "k")]),
                None, ("pad", {"h": "p"})),
    "NEOSTEAD": (S, dict(recv=17, recv_ch="k", barrel=13, tube=0, pump=8, pump_at=2, grip="vertical", grip_x=9,
                         trigger_dx=4, top=("handle", 2, 14), extras=[box(3, -1, 24, -1, "h")]),
                 None, ("pad", None)),
    "XM1014": (S, dict(recv=12, recv_ch="k", barrel=22, tube=20, pump=6, pump_ch="k", grip="vertical",
                       grip_ch="h", top="rail"), None, ("collapsible", None)),
    "MAG7": (S, dict(recv=12, recv_ch="k", barrel=10, tube=0, pump=7, pump_ch="h", grip="long", grip_ch="h",
                     trigger_dx=5, mag="grip", top="rail", extras=[box(15, 3, 16, 5, "h")]),
             ("shotgun_box", None), ("short_butt", None)),
    "SAWEDOFF": (S, dict(recv=8, barrel=12, tube=10, pump=6, pump_ch="w", grip_ch="w", fsight=None),
                 None, ("short_butt", {"k": "w", "h": "d"})),
    "M1887": (S, dict(recv=10, recv_ch="b", barrel=22, tube=20, pump=0, grip="none", trigger_dx=5,
                      extras=[box(11, 1, 18, 2, "w"), at(3, 3, ["b...b", "bbbbb"])]),
              None, ("rifle_wood", None)),
    "SPAS12": (S, dict(recv=12, recv_ch="k", barrel=22, tube=20, pump=9, pump_ch="h", grip="vertical",
                       grip_ch="h", extras=[box(12, -1, 26, -1, "k"), holes(-1, 13, 25, "l")]),
               None, ("folding_tube", None)),
    "REMING870": (S, dict(recv=12, barrel=24, tube=21, pump=9, pump_ch="w", grip="none", trigger_dx=5),
                  None, ("shotgun_wood", None)),
    # --- pistols
    "GLOCK18": (P, dict(slide=13), None, None),
    "USP": (P, dict(slide=14, slide_ch="k", stripe="s", barrel_out=2), None, None),
    "SIGP250": (P, dict(slide=13, slide_ch="k", stripe="s", frame_ch="h"), None, None),
    "BERETTA92": (P, dict(slide=14, slide_ch="k", stripe=None, frame_ch="k", grip_ch="w", barrel_out=0,
                          extras=[box(7, 0, 13, 0, "l")]), None, None),
    "COLTM1911": (P, dict(slide=14, stripe=None, frame_ch="s", grip_ch="w", hammer=True, barrel_out=0),
                  None, None),
    "IWIJERICHO941": (P, dict(slide=13, slide_ch="b", stripe="s", frame_ch="b", grip_ch="h"), None, None),
    "WALTHERP99": (P, dict(slide=13, slide_ch="k", stripe="s", frame_ch="o"), None, None),
    "R8REVOLVER": (lambda **k: drawn([
        "k....................",
        "kkssssscccccccccccccc",
        ".ksslsscccccccccccccc",
        "..ssssss.............",
        "..wwwk.k.............",
        ".wwww.kk.............",
        ".www.................",
        "www..................",
    ], "sw", {"trigger": (6, 4), "magazine": (3, 3), "muzzle": (20, 2)}), {}, None, None),
    "TEC9": (P, dict(slide=14, slide_ch="k", stripe=None, slide_rows=2, frame_ch="k", grip_ch="k", barrel_out=3,
                     extras=[holes(0, 7, 13, "h"), mark("magazine", 7, 3)]),
             ("pistol_long", None), None),
    "DEAGLE": (P, dict(slide=15, slide_ch="c", stripe="l", frame_ch="c", grip_ch="h", barrel_out=0,
                       extras=[box(4, -1, 14, -1, "l")]), None, None),
    "CZ75AUTO": (P, dict(slide=13, stripe="l", frame_ch="k", grip_ch="h", barrel_out=2,
                         extras=[box(8, 4, 9, 7, "k"), box(13, 1, 14, 2, "k")]), None, None),
    "FIVESEVEN": (P, dict(slide=14, slide_ch="k", stripe=None, slide_rows=2, frame_ch="t", grip_ch="t",
                          barrel_out=0), None, None),
    "CZ75": (P, dict(slide=12, slide_ch="b", stripe="s", frame_ch="b", grip_ch="w", hammer=True), None, None),
    "ELITE": (P, dict(slide=14, slide_ch="c", stripe=None, frame_ch="c", grip_ch="h", barrel_out=0,
                      extras=[second_pistol(-3, 2, "s")]), None, None),
    "P2000": (P, dict(slide=12, slide_ch="k", stripe="s", grip=4), None, None),
    # --- knives (the origin in the handle)
    "KNIFECT": (drawn, dict(rows=[
        "........k...........",
        "hhhhhhhhkklllllllll.",
        "hhhhhhhhkkeeeeeeeeee",
        "hhhhhhhhkkeeeeeee...",
        "........k...........",
    ], thick="hk", marks={"trigger": (4, 2)}), None, None),
    "KNIFETER": (drawn, dict(rows=[
        "........y...........",
        "wwwwwwwwy.eeeeeeee..",
        "wwwwwwwwyeeeeeeeeee.",
        "dwwwwwwwyeeeeeeeeeee",
        "........yeeeeeee....",
    ], thick="wdy", marks={"trigger": (4, 2)}), None, None),
    "MACHETE": (drawn, dict(rows=[
        "hhhhhhhhkeeeeeeeeeeeeeeeeeee..",
        "hhhhhhhhkeeeeeeeeeeeeeeeeeeeee",
        "hhhhhhhhk.eeeeeeeeeeeeeeeeeee.",
    ], thick="hk", marks={"trigger": (4, 1)}), None, None),
    "BAYONETM9": (drawn, dict(rows=[
        "........k.l.l.l.l.....",
        "hhhhhhhhkllllllllllll.",
        "hkhkhkhhkeeeeeeeeeeeee",
        "hhhhhhhhkeeeeeeeeeee..",
        "........k.............",
    ], thick="hk", marks={"trigger": (4, 2)}), None, None),
    "AXE": (drawn, dict(rows=[
        "..................sssee",
        "..................sssee",
        "wwwwwwwwwwwwwwwwwwsssee",
        "dwwwwwwwwwwwwwwwwwssseee",
        "..................sss.ee",
        "......................e",
    ], thick="wds", marks={"trigger": (5, 2)}), None, None),
    "ZOMBIEHANDS": (drawn, dict(rows=[
        "...gggg.e",
        "..gggggge",
        "gggggggg.",
        "ggggggggge",
        ".ggggggg..",
    ], thick="g", marks={"trigger": (3, 2)}), None, None),
    "KARAMBIT": (drawn, dict(rows=[
        ".kk.............",
        "k..khhhhhhhheee.",
        ".kk.hhhhhhhheeee",
        "..........eeeee.",
        "........eeee....",
        "......eee.......",
    ], thick="hk", marks={"trigger": (6, 2)}), None, None),
    "BUTTERFLY": (drawn, dict(rows=[
        "cccccccccc.........",
        "c.c.c.c.ckeeeeeeeee",
        "ccccccccckllllllle.",
    ], thick="c", marks={"trigger": (4, 1)}), None, None),
    "FLIP": (drawn, dict(rows=[
        "...........l.......",
        "hhhhhhhhhkeeeeeeeee",
        "hhhhhhhhhkeeeeeeee.",
        ".hhhhhhh..eeeee....",
    ], thick="hk", marks={"trigger": (4, 2)}), None, None),
    "GUT": (drawn, dict(rows=[
        "..........ee.ee....",
        "hhhhhhhhkkeeeeeeee.",
        "hhhhhhhhkkeeeeeeeee",
        "hhhhhhhhkkeeeeeee..",
    ], thick="hk", marks={"trigger": (4, 2)}), None, None),
    "BOWIE": (drawn, dict(rows=[
        "........y.............",
        "ddddddddyeeeeeeeeeee..",
        "ddddddddyeeeeeeeeeeeee",
        "ddddddddyeeeeeeeeeeee.",
        "........yeeeeeeeee....",
    ], thick="dy", marks={"trigger": (4, 2)}), None, None),
    "NOMAD": (drawn, dict(rows=[
        "ghghghghkeeeeeeeeee.",
        "hghghghgkeeeeeeeeeee",
        "ghghghghkeeeeeeeee..",
    ], thick="ghk", marks={"trigger": (4, 1)}), None, None),
    # --- thrown and carried things with a model of their own drawing (all thick)
    "HEGRENADE": (drawn, dict(rows=[
        "..ss....",
        ".sssss..",
        "..oo.s..",
        ".oooo...",
        "oooooo..",
        "oooooo..",
        "oooooo..",
        ".oooo...",
        "..oo....",
    ], thick="so", marks={"trigger": (2, 5)}), None, None),
    "BOMB": (drawn, dict(rows=[
        ".kkkkkkkkk.",
        "ktttttttttk",
        "ktkkkkkrytk",
        "ktttttttttk",
        "kkkkkkkkkkk",
    ], thick="ktry", marks={"trigger": (5, 2)}), None, None),
    "SNOWBALL": (drawn, dict(rows=[
        "..nnn..",
        ".nnnnn.",
        "nnnnnnn",
        "nnnnnnn",
        ".nnnnn.",
        "..nnn..",
    ], thick="n", marks={"trigger": (3, 3)}), None, None),
}

# Pictures that are only icons: these items are drawn by their own templates.
ICON_ONLY = {
    "w_smokegrenade": ["..ss..", ".ssss.", "gggggg", "gnnnng", "gggggg", "gnnnng", "gggggg", "gggggg"],
    "w_flashgrenade": ["..ss..", ".ssss.", "cccccc", "clllll", "cccccc", "clllll", "cccccc", ".cccc."],
    "w_firegrenade": ["..rr..", "..ee..", "..gg..", ".gggg.", "gggggg", "gyyyyg", "gyyyyg", "gggggg"],
    "w_block": ["..tttt..", "tttttttt", "dttttttd", "ddddwwww", "ddddwwww", "ddddwwww", ".dddwww."],
    "w_rpg7grenade": ["..........ss..", "oooooooooosss.", "oooooooooossss", "oooooooooosss.",
                      "..........ss.."],
    "w_m79grenade": [".yyyyyss", "yyyyyyss", "yyyyyyss", ".yyyyyss"],
    "w_dynamite": ["......e.", ".....e..", "rrrrrr..", "rrrrrr..", "rrrrrr..", "kkkkkk..", "rrrrrr..",
                   "rrrrrr.."],
    "w_rpg7": ["..............oo.......", ".kk..........oooo......", "kkkkkkkwwwwkkoooooooooo",
               "kkkkkkkwwwwkkoooooooooo", ".kk....w.kk..oooo......", "......ww..k...oo......."],
    "w_blocklauncher": ["...........ttt....", "kkkkkkkkkkktttkkk.", "kkkkkkkkkkktttkkkk",
                        "kkkkkkkkkkktttkkk.", "..kk..k...........", ".kk..kk..........."],
}

# The ids whose stock and magazine are drawn on the weapon's own picture (their menu look is the
# "_full" picture: the weapon with both in place).
FULL = {"AK12", "BIZON", "KRISSVECTOR", "THOMPSON"}

# Parts the class drawings fit when a weapon brings none of its own: (class name: kind, swaps).
CLASS_MAGAZINES = {
    "pistol": ("pistol", None), "shotgun": ("shotgun_box", None), "smg": ("stick", None),
    "smg_short": ("stick_short", None), "rifle": ("curved", None), "rifle_short": ("curved_short", None),
    "sr": ("box", None), "mg": ("belt_box", None), "mg_short": ("belt_box", {"l": "k"}),
    "knife": ("plain", None), "block": ("plain", None), "hands": ("plain", None), "extra": ("plain", None),
}
CLASS_STOCKS = {
    "pistol": ("pistol_stock", None), "shotgun": ("shotgun_wood", None), "smg": ("wire", None),
    "rifle": ("ak_wood", None), "rifle_ak": ("ak_wood", {"w": "a"}), "sr": ("thumbhole", None),
    "mg": ("mg_butt", None), "knife": ("plain", None), "block": ("plain", None), "hands": ("plain", None),
    "extra": ("plain", None),
}

MAGAZINES["helical"] = ["kkkkkkkkkk", "klklklklkk", "kkkkkkkkkk"]
MAGAZINES["p90"] = ["ccccccccccc", "lllllllllll"]


def body(code):
    """The weapon's Drawing as the catalogue builds its model from it."""
    builder, kw, _, _ = WEAPONS[code]
    art, thick = builder(**kw)
    return finish(art, thick)


def parts(code):
    """(magazine Drawing or None, stock Drawing or None) the weapon brings of its own."""
    _, _, m, s = WEAPONS[code]
    return (magazine(m[0], m[1]) if m else None, stock(s[0], s[1]) if s else None)
