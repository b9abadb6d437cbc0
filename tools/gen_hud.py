#!/usr/bin/env python3
"""Generates the in-match HUD's pictures and its widget trees in the start scene.

Pictures (white where a widget tints them, so the HUD's colours show through):
  icons/team_ct, team_ct2..10   team-0 place of the top bar: a head and shoulders in blue, the skins
                                with a band of their own colour across the chest
  icons/team_t, team_t3..11     the same for team 1 in orange
  icons/icon_death              a dead player's place: a white cross
  gui/ki/qvx_killicon_first     the kill icon: a white skull
  gui/ki/qvx_killicon_headshot  the head-shot kill icon: the skull inside a ring
  gui/hud/*                     bar, health cross, armour shield, kill burst, small kill mark,
                                joystick base and knob, zoom, buy, chat and menu buttons
  prefabs/button_block          the voxel kind's block button (a template the HUD places)
  gui/scopes/NAME_fpv(_blur)    the thirteen scope overlays: a black frame around a clear lens
                                with the reticle; the blurred one is softer and greyer

Widget trees: the objects "Canvas" and "CanvasDamage" of resources/scenes/start.json get their
canvas components (the match canvas's raycaster is off until the touch layout is edited; the
damage canvas's is on) and the HUD's widgets (the children listed in HUD_CHILDREN and DAMAGE_CHILDREN,
replaced on each run; other children are kept), and the object "HUD" gets the HUD component.

Standard library only; the output is the same on every run.
Usage: tools/gen_hud.py [resources folder]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402


def edge(d, width=1.0):
    """Coverage of a shape whose signed distance is d (negative inside), smoothed over `width`."""
    return max(0.0, min(1.0, 0.5 - d / width))


def circle(x, y, cx, cy, r):
    return math.hypot(x - cx, y - cy) - r


def box(x, y, x0, y0, x1, y1):
    dx = max(x0 - x, x - x1)
    dy = max(y0 - y, y - y1)
    return max(dx, dy)


WHITE = (255, 255, 255)

# --- pictures -------------------------------------------------------------------------------------


def person(fill, band=None, size=48):
    def px(x, y):
        x += 0.5
        y += 0.5
        head = circle(x, y, 24, 15, 9)
        body = max(circle(x, y, 24, 52, 20), y - 46)
        a = max(edge(head), edge(body))
        c = fill
        if band and 34 <= y <= 40 and body < 0:
            c = band
        # a dark outline keeps the place readable over any background
        ring = max(edge(min(head, body) - 1.5), 0)
        if a <= 0 and ring > 0:
            return (20, 20, 20, 200 * ring)
        return (*c, 255 * a)

    return size, size, px


def death_cross(size=48):
    def px(x, y):
        x += 0.5
        y += 0.5
        u, v = x - 24, y - 24
        d1 = abs(u - v) / math.sqrt(2) - 4
        d2 = abs(u + v) / math.sqrt(2) - 4
        d = max(min(d1, d2), math.hypot(u, v) - 18)
        return (*WHITE, 255 * edge(d))

    return size, size, px


def skull(ringed=False, size=96):
    s = size / 96.0

    def px(x, y):
        x = (x + 0.5) / s
        y = (y + 0.5) / s
        cranium = circle(x, y, 48, 40, 26)
        jaw = box(x, y, 32, 52, 64, 74)
        shape = min(cranium, jaw)
        holes = min(circle(x, y, 38, 42, 7), circle(x, y, 58, 42, 7),
                    max(abs(x - 48) - 3, abs(y - 57) - 4))
        teeth = min(abs(x - 40) - 1, abs(x - 48) - 1, abs(x - 56) - 1)
        if 66 <= y <= 74:
            holes = min(holes, teeth)
        d = max(shape, -holes)
        a = edge(d)
        if ringed:
            r = abs(math.hypot(x - 48, y - 48) - 44) - 2.5
            a = max(a, edge(r))
            for dx, dy in ((0, 1), (1, 0)):
                line = max(abs((x - 48) * dy - (y - 48) * dx) - 1.5,
                           -(abs((x - 48) * dx + (y - 48) * dy) - 36))
                line = max(line, abs((x - 48) * dx + (y - 48) * dy) - 48)
                a = max(a, edge(line))
        return (*WHITE, 255 * a)

    return size, size, px


def burst(size=128):
    def px(x, y):
        u, v = x + 0.5 - 64, y + 0.5 - 64
        r = math.hypot(u, v)
        ang = math.atan2(v, u)
        ray = 0.5 + 0.5 * math.cos(ang * 12)
        a = max(0.0, 1 - r / 62) * (0.35 + 0.65 * ray ** 3)
        return (255, 230, 150, 255 * a)

    return size, size, px


def solid(size=4):
    return size, size, lambda x, y: (255, 255, 255, 255)


def health_cross(size=32):
    def px(x, y):
        x += 0.5
        y += 0.5
        d = min(box(x, y, 12, 4, 20, 28), box(x, y, 4, 12, 28, 20))
        return (*WHITE, 255 * edge(d))

    return size, size, px


def shield(size=32):
    def px(x, y):
        x += 0.5
        y += 0.5
        top = box(x, y, 5, 3, 27, 16)
        bottom = max(circle(x, y, 16, 6, 23), y - 30, 16 - y - 0.01, abs(x - 16) - 11)
        d = min(top, bottom)
        inner = max(d + 3, -(d + 5))  # a rim a little inside the edge
        return (*WHITE, 255 * max(edge(d) * 0.75, edge(inner)))

    return size, size, px


def small_mark(size=32):
    def px(x, y):
        x += 0.5
        y += 0.5
        cranium = circle(x, y, 16, 13, 9)
        jaw = box(x, y, 11, 17, 21, 25)
        holes = min(circle(x, y, 12.5, 14, 2.6), circle(x, y, 19.5, 14, 2.6))
        d = max(min(cranium, jaw), -holes)
        return (*WHITE, 255 * edge(d))

    return size, size, px


def ring(size=128, width=6, fill=40):
    def px(x, y):
        r = math.hypot(x + 0.5 - 64, y + 0.5 - 64)
        band = abs(r - 58) - width / 2
        a = max(edge(band), fill / 255.0 * edge(r - 58))
        return (*WHITE, 255 * a)

    return size, size, px


def disc(size=64):
    def px(x, y):
        r = math.hypot(x + 0.5 - 32, y + 0.5 - 32)
        shade = 200 + 55 * (1 - r / 30)
        return (shade, shade, shade, 230 * edge(r - 29))

    return size, size, px


def wheel_back(size=128):
    """The weapon wheel's plate: a dark disc with a light rim and hub, stretched to the wheel."""
    def px(x, y):
        r = math.hypot(x + 0.5 - 64, y + 0.5 - 64)
        fill = 0.45 * edge(r - 62, 2.0)
        line = max(edge(abs(r - 60) - 1.2), edge(abs(r - 12) - 1.2))
        a = fill + (1 - fill) * 0.8 * line
        shade = 20 + 235 * (0.8 * line / max(a, 1e-6)) if a > 0 else 0
        return (shade, shade, shade, 255 * a)

    return size, size, px


def wheel_pointer(size=128):
    """The wheel's pointer: a wedge from the hub outwards, towards the lower left when unturned (the
    wheel turns it by the pointed place's angle plus 135 degrees)."""
    def px(x, y):
        u, v = x + 0.5 - 64, 64 - (y + 0.5)
        r = math.hypot(u, v)
        ang = math.degrees(math.atan2(v, u))
        off = abs((ang - 225 + 180) % 360 - 180)
        side = (off - 38) * r * math.pi / 180  # distance past the wedge's sides, in pixels
        body = max(side, 16 - r, r - 62)
        tip = max(side, abs(r - 58) - 4)
        a = max(0.3 * edge(body), 0.9 * edge(tip))
        return (*WHITE, 255 * a)

    return size, size, px


def button(glyph, size=64):
    def px(x, y):
        x += 0.5
        y += 0.5
        r = math.hypot(x - 32, y - 32)
        a = 0.35 * edge(r - 30)
        g = glyph(x, y)
        return (*WHITE, 255 * max(a, edge(g)))

    return size, size, px


def glyph_zoom(x, y):
    lens = abs(circle(x, y, 28, 28, 11)) - 2.5
    handle = max(abs((x - 42) - (y - 42)) / math.sqrt(2) - 3, abs((x - 42) + (y - 42)) / math.sqrt(2) - 7)
    return min(lens, handle)


def glyph_buy(x, y):
    # a dollar sign: an S of two arcs and a bar through it
    top = max(abs(circle(x, y, 32, 24, 8)) - 2.5, -(x - 32) if y > 24 else -100, 0 if x > 34 and y > 24 else -100)
    bottom = max(abs(circle(x, y, 32, 40, 8)) - 2.5, (x - 32) if y < 40 else -100, 0 if x < 30 and y < 40 else -100)
    bar = box(x, y, 30.5, 12, 33.5, 52)
    return min(top, bottom, bar)


def glyph_drop(x, y):
    # an arrow down into a tray: what the weapon in hand does when the wheel is let go here
    shaft = box(x, y, 29, 12, 35, 34)
    head = max(abs(x - 32) - (44 - y), 30 - y) if y <= 44 else 10
    tray = min(box(x, y, 16, 48, 48, 52), box(x, y, 16, 40, 20, 52), box(x, y, 44, 40, 48, 52))
    return min(shaft, head, tray)


def glyph_bars(x, y):
    return min(box(x, y, 18, 20, 46, 24), box(x, y, 18, 30, 46, 34), box(x, y, 18, 40, 46, 44))


def glyph_jump(x, y):
    # an upward chevron
    return abs(abs(x - 32) - (y - 22)) - 3 if 18 <= y <= 44 and abs(x - 32) <= 20 else 10


def glyph_fire(x, y):
    return abs(circle(x, y, 32, 32, 14)) - 2.5 if abs(x - 32) > 3 and abs(y - 32) > 3 else min(
        box(x, y, 30.5, 14, 33.5, 50), box(x, y, 14, 30.5, 50, 33.5))


def scope(blurred, size=128):
    soft = 10.0 if blurred else 1.0

    def px(x, y):
        u, v = x + 0.5 - 64, y + 0.5 - 64
        r = math.hypot(u, v)
        outside = edge(-(r - 58), soft)  # 1 outside the lens
        cross = min(abs(u) - 0.6, abs(v) - 0.6)
        cross = max(cross, r - 52)
        cross = max(cross, -(r - 4))  # a gap around the centre point
        dot = r - 1.6
        reticle = edge(min(cross, dot), soft)
        a = max(outside, reticle)
        shade = 40 if blurred else 0
        return (shade, shade, shade, 255 * a)

    return size, size, px


def team_pictures():
    blue, orange = (114, 212, 255), (255, 212, 114)
    bands = {2: (60, 200, 90), 4: (230, 60, 60), 6: (160, 90, 255), 8: (250, 250, 250), 10: (40, 40, 40),
             3: (60, 200, 90), 5: (230, 60, 60), 7: (160, 90, 255), 9: (250, 250, 250), 11: (40, 40, 40)}
    out = {"icons/team_ct": person(blue), "icons/team_t": person(orange)}
    for skin in (2, 4, 6, 8, 10):
        out[f"icons/team_ct{skin}"] = person(blue, bands[skin])
    for skin in (3, 5, 7, 9, 11):
        out[f"icons/team_t{skin}"] = person(orange, bands[skin])
    out["icons/icon_death"] = death_cross()
    return out


SCOPES = ["mars", "reddot", "sightmark", "eotech", "aimpoint", "acog", "sniper", "pso", "he509t",
          "trubrite", "spitfire", "ballistic", "jgbg"]


def all_pictures():
    out = team_pictures()
    out["gui/ki/qvx_killicon_first"] = skull()
    out["gui/ki/qvx_killicon_headshot"] = skull(ringed=True)
    out["gui/hud/bar"] = solid()
    out["gui/hud/health"] = health_cross()
    out["gui/hud/armor"] = shield()
    out["gui/hud/ki_back"] = burst()
    out["gui/hud/ki_small"] = small_mark()
    out["gui/hud/joy_back"] = ring()
    out["gui/hud/joy_stick"] = disc()
    out["gui/hud/wheel_back"] = wheel_back()
    out["gui/hud/wheel_pointer"] = wheel_pointer()
    out["gui/hud/button_zoom"] = button(glyph_zoom)
    out["gui/hud/button_buy"] = button(glyph_buy)
    out["gui/hud/button_drop"] = button(glyph_drop)
    out["gui/hud/button_menu"] = button(glyph_bars)
    out["gui/hud/button_fire"] = button(glyph_fire)
    out["gui/hud/button_jump"] = button(glyph_jump)
    out["gui/hud/button_chat"] = button(lambda x, y: box(x, y, 16, 20, 48, 40))
    out["gui/hud/button_block"] = button(lambda x, y: abs(box(x, y, 20, 20, 44, 44)) - 2.5)
    for name in SCOPES:
        out[f"gui/scopes/{name}_fpv"] = scope(False)
        out[f"gui/scopes/{name}_fpv_blur"] = scope(True)
    return out


# --- widget trees ---------------------------------------------------------------------------------

BACK = [0, 0, 0, 120 / 255]
DIM = [0, 0, 0, 120 / 255]


def rect(anchor, pos, size, pivot=(0.5, 0.5), stretch=False):
    r = {"anchorMin": list(anchor), "anchorMax": list(anchor), "anchoredPosition": list(pos),
         "sizeDelta": list(size), "pivot": list(pivot)}
    if stretch:
        r.update({"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]})
    return r


def ui(name, r, components=(), children=(), active=True):
    o = {"name": name, "layer": 5, "rect": r}
    if not active:
        o["active"] = False
    if components:
        o["components"] = list(components)
    if children:
        o["children"] = list(children)
    return o


def image(sprite=None, color=(1, 1, 1, 1), **more):
    c = {"type": "Image", "color": list(color), "raycastTarget": False}
    if sprite:
        c["sprite"] = sprite
    c.update(more)
    return c


def raw_image(color=(1, 1, 1, 1)):
    return {"type": "RawImage", "color": list(color), "raycastTarget": False}


def text(value, size, align=4, color=(1, 1, 1, 1), bold=False):
    # alignment: 3 middle left, 4 middle centre, 5 middle right
    t = {"type": "Text", "text": value, "fontSize": size, "alignment": align, "color": list(color),
         "raycastTarget": False, "horizontalOverflow": 1, "verticalOverflow": 1}
    if bold:
        t["fontStyle"] = 1
    return t


def health_armor_bar():
    icon = image("gui/hud/health", (1, 1, 1, 120 / 255))
    back = image("gui/hud/bar", BACK, raycastTarget=True)
    # Sized as the touch layout's record of the bar, so that moving it in the layout editor keeps it
    # where it is let go.
    return ui("HealthArmor_bar", rect((0, 0), (24, 24), (560, 60), pivot=(0, 0)), [back], [
        ui("Health_icon", rect((0, 1), (18, -17), (22, 22)), [icon]),
        ui("Health_text", rect((0, 1), (60, -17), (50, 24)), [text("100", 22, 5, bold=True)]),
        ui("Health_line", rect((0, 1), (96, -17), (140, 20), pivot=(0, 0.5)),
           [image("gui/hud/bar", (1, 1, 1, 120 / 255))]),
        ui("Armor_icon", rect((0, 1), (18, -47), (22, 22)), [image("gui/hud/armor")]),
        ui("Armor_text", rect((0, 1), (60, -47), (50, 24)), [text("100", 22, 5, bold=True)]),
        ui("Armor_line", rect((0, 1), (96, -47), (140, 20), pivot=(0, 0.5)),
           [image("gui/hud/bar", (0.45, 0.8, 1, 200 / 255))]),
    ])


def top_bar():
    kids = []
    for i in range(5):
        kids.append(ui(f"Top_left_p{i}", rect((0.5, 0.5), (-82 - i * 38, 0), (34, 34)), [image(None, DIM)]))
        kids.append(ui(f"Top_right_p{i}", rect((0.5, 0.5), (82 + i * 38, 0), (34, 34)), [image(None, DIM)]))
    kids += [
        ui("Top_left_text", rect((0.5, 0.5), (-46, 0), (40, 34)),
           [text("0", 24, 4, (114 / 255, 212 / 255, 1, 1), bold=True)]),
        ui("Top_right_text", rect((0.5, 0.5), (46, 0), (40, 34)),
           [text("0", 24, 4, (1, 212 / 255, 114 / 255, 1), bold=True)]),
        ui("Top_timer_text", rect((0.5, 0.5), (0, -34), (90, 26)), [text("00:00", 20, 4, bold=True)]),
    ]
    back = image("gui/hud/bar", BACK)
    return ui("TopBar", rect((0.5, 1), (0, -28), (500, 40)), [back], kids)


def weapon_select():
    places = [("Primary", (0, 110)), ("Secondary", (-200, 0)), ("Melee", (200, 0)), ("Special", (0, -110))]
    # The pointer turns about the wheel's centre; each place lies where it points for that place.
    kids = [ui("Select", rect((0.5, 0.5), (0, 0), (300, 300)), [image("gui/hud/wheel_pointer", (1, 1, 1, 0.9))])]
    for name, pos in places:
        kids.append(ui(name, rect((0.5, 0.5), pos, (160, 80)), [image(None, (0, 0, 0, 0))]))
    return ui("Weapon_select", rect((0.5, 0.5), (0, 0), (620, 360)), [image("gui/hud/wheel_back")],
              kids, active=False)


def ki():
    kids = [ui("back", rect((0.5, 0.5), (0, 0), (200, 200)), [image("gui/hud/ki_back")]),
            ui("frag", rect((0.5, 0.5), (0, 0), (96, 96)), [image("gui/ki/qvx_killicon_first")])]
    for i in range(6):
        kids.append(ui(f"fragsmall{i}", rect((0.5, 0.5), (0, -60), (30, 30)),
                       [image("gui/hud/ki_small")], active=False))
    return ui("ki", rect((0.5, 0.5), (0, 150), (400, 200)), [], kids, active=False)


def money():
    add = ui("Add", rect((1, 1), (-112, -332), (200, 34)), [text("+0$", 26, 5, (1, 235 / 255, 4 / 255, 1), True)],
             active=False)
    return ui("Money", rect((1, 1), (-112, -370), (200, 40)), [], [
        ui("Text", rect((0.5, 0.5), (0, 0), (200, 40), stretch=True), [text("0$", 30, 5, bold=True)]),
        add,
    ])


def scope_overlay(name):
    return ui(f"Scope_{name}", rect((0.5, 0.5), (0, 0), (0, 0), stretch=True), [], [
        ui("scope", rect((0.5, 0.5), (0, 0), (760, 760)), [image(f"gui/scopes/{name}_fpv", (1, 1, 1, 1))]),
    ], active=False)


def touch_button(name, anchor, pos, sprite, size=96, active=True, children=(), target=True):
    # A pointer target, so that the layout editor can take hold of the button.
    return ui(name, rect(anchor, pos, (size, size)), [image(sprite, (1, 1, 1, 0.6), raycastTarget=target)],
              children, active)


def menu_key(name, anchor, pos, size, backing, icon):
    """A menu key: the backing is the key's own image (the layout restyles it), the icon a child.
    Sized as the key's layout record."""
    return ui(name, rect(anchor, pos, size), [image(backing, BACK, raycastTarget=True)], [
        ui("Menu_icon", rect((0.5, 0.5), (0, 0), (40, 40)), [image(icon)])])


HUD_CHILDREN = None  # filled below from the tree's own names


def hud_tree():
    chat = ui("Menu_chat", rect((0, 1), (140, -48), (80, 60)), [image("gui/hud/button_chat", (1, 1, 1, 0.6))], [
        ui("Menu_icon", rect((0.5, 0.5), (0, 0), (40, 40)), [image("gui/hud/button_chat")]),
        ui("team", rect((0.5, 0.5), (0, -44), (120, 20)), [text("", 14)]),
        ui("selector", rect((0.5, 0.5), (0, -90), (120, 60)), [image("gui/hud/bar", BACK)], [
            ui("icon", rect((0.5, 0.5), (-36, 0), (36, 36)), [image("gui/hud/button_chat")]),
            ui("team", rect((0.5, 0.5), (20, 0), (80, 20)), [text("TEAM", 14)]),
        ], active=False),
    ])
    # In the buy key's touch area: 100 wide at the right edge, 260 to 360 down from the top.
    buy = touch_button("Button_buy", (1, 1), (-50, -310), "gui/hud/button_buy", 72, False, target=False, children=[
        ui("Hint", rect((0.5, 0.5), (-44, -50), (160, 22)), [], [
            ui("Text", rect((0.5, 0.5), (0, 0), (160, 22), stretch=True), [text("", 14)])], active=False)])
    weapon_icon = ui("Weapon_icon", rect((1, 0), (-150, 120), (200, 100)),
                     [image("gui/bar_ammo", (0, 0, 0, 0), raycastTarget=True)], [
        ui("icon", rect((0.5, 0.5), (0, 0), (200, 100)), [image(None, (0, 0, 0, 0))])])
    ammo = ui("Ammo_bar", rect((1, 0), (-150, 44), (240, 50)), [image("gui/hud/bar", BACK, raycastTarget=True)], [
        ui("Ammo_clip", rect((0.5, 0.5), (-34, 0), (80, 40)), [text("0", 30, 5, bold=True)]),
        ui("Ammo_backpack", rect((0.5, 0.5), (44, -2), (70, 30)), [text("0", 20, 3, (1, 1, 1, 0.7))]),
    ])
    tree = [
        health_armor_bar(),
        top_bar(),
        ammo,
        weapon_icon,
        weapon_select(),
        # Over the drop key's touch area: 120 square, 610 in from the right edge and 520 down from the top.
        ui("Button_drop", rect((1, 1), (-550, -580), (120, 120)), [image("gui/hud/button_drop", BACK)],
           active=False),
        buy,
        ui("Move_back", rect((0, 0), (180, 200), (160, 160)), [image("gui/hud/joy_back", (1, 1, 1, 0.5))]),
        ui("Move_stick", rect((0, 0), (180, 200), (70, 70)), [image("gui/hud/joy_stick", (1, 1, 1, 0.8))]),
        touch_button("Button_zoom", (1, 0), (-330, 240), "gui/hud/button_zoom", 72),
        ui("Button_shootzone", rect((1, 0.5), (-300, 0), (600, 720)), [image("gui/hud/bar", (1, 0, 0, 0.15))], [
            # The handle the layout editor drags to change the zone's height.
            ui("Resize", rect((0.5, 1), (0, -24), (96, 48)), [image("gui/ui_back", (1, 1, 1, 0.5), raycastTarget=True)]),
        ], active=False),
        touch_button("Button_shoot", (1, 0), (-90, 260), "gui/hud/button_fire", 110),
        touch_button("Button_jump", (1, 0), (-210, 320), "gui/hud/button_jump", 80),
        menu_key("Menu_bar", (0, 1), (48, -48), (50, 60), "gui/bar_menu", "gui/hud/button_menu"),
        menu_key("Menu_score", (1, 1), (-48, -48), (80, 60), "gui/bar_menu_center", "gui/hud/button_menu"),
        chat,
        ui("ChatZone", rect((0, 1), (250, -200), (420, 160)), [image(None, (1, 1, 1, 0.1))], active=False),
        money(),
        ki(),
        ui("FlashImg", rect((0.5, 0.5), (0, 0), (0, 0), stretch=True), [raw_image()], active=False),
        ui("FlashFill", rect((0.5, 0.5), (0, 0), (0, 0), stretch=True), [raw_image()], active=False),
    ]
    tree += [scope_overlay(n) for n in SCOPES]
    return tree


def damage_tree():
    return [ui("Fade", rect((0.5, 0.5), (0, 0), (0, 0), stretch=True), [image("gui/hud/bar", (0, 0, 0, 0))])]


def canvas_components(order, pointer):
    """A canvas with the 720-line scaler and a raycaster, switched on when `pointer` is set."""
    return [{"type": "Canvas", "sortingOrder": order},
            {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720],
             "matchWidthOrHeight": 1},
            {"type": "GraphicRaycaster", "enabled": pointer}]


def block_button():
    """The voxel kind's block button, placed by the touch-control layout."""
    return {"name": "Button_block", "layer": 5, "rect": rect((1, 0), (-330, 130), (72, 72)),
            "components": [image("gui/hud/button_block", (1, 1, 1, 0.6), raycastTarget=True)]}


def patch_scene(scene):
    def replace(root, tree, order, pointer):
        obj = genlib.root(scene, root)
        obj["layer"] = 5
        obj["rect"] = rect((0.5, 0.5), (0, 0), (0, 0), stretch=True)
        owned = ("Canvas", "CanvasScaler", "GraphicRaycaster")
        others = [c for c in obj.get("components", []) if c.get("type") not in owned]
        obj["components"] = canvas_components(order, pointer) + others
        names = {t["name"] for t in tree}
        kept = [c for c in obj.get("children", []) if c.get("name") not in names]
        obj["children"] = tree + kept

    # The match canvas takes pointer input only while the touch layout is edited.
    replace("Canvas", hud_tree(), 10, False)
    replace("CanvasDamage", damage_tree(), 50, True)
    genlib.place_components(genlib.root(scene, "HUD"), ("HUD",), genlib.HUD_COMPONENTS)


def main():
    res = genlib.resources()
    genlib.draw_pictures(res, all_pictures())
    genlib.patch_start_scene(res, patch_scene)
    genlib.write_json(os.path.join(res, "prefabs", "button_block.json"), block_button())


if __name__ == "__main__":
    main()
