#!/usr/bin/env python3
"""Generates the profile (home) screen's content:

  pictures   gui/avatars/vorn_ava_1, vorn_ava_2                  the two stock avatars
             icons/coin_gear                                      the gear coin
             gui/home/coin_soft, coin_hard, icon_exp, icon_info,
                      icon_reward, lock, wait, info                pop-up, currency and login icons
  templates  prefabs/ui/Home_Auth, Home_StatusGroup,
             Home_InfoButton, DefText                             login panel, currency group,
                                                                  info button, version label
  scene      scenes/start.json: the widgets under CanvasMenu/Profile (name block, statistics panel,
             friends and daily buttons), the tab underline CanvasMenu/Menu/Profile/ActiveLine, the
             pop-up template CanvasMenu/NPopup (the damage canvas and its raycaster come from
             tools/gen_hud.py)

The scene's other objects are left as they are; the nodes above are replaced on every run, so the
output is the same each time. Standard library only. Usage: tools/gen_home_ui.py [resources folder]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from genlib import box, circle, minus, ring, union  # noqa: E402
from gen_menu_textures import shape, triangle  # noqa: E402

WHITE = (255, 255, 255, 255)
CENTRE = [0.5, 0.5]


def rect(amin, amax, pivot, pos, size):
    return {"anchorMin": list(amin), "anchorMax": list(amax), "pivot": list(pivot),
            "anchoredPosition": list(pos), "sizeDelta": list(size)}


def node(name, r, components=None, children=None, active=True):
    n = {"name": name, "layer": 5}
    if not active:
        n["active"] = False
    n["rect"] = r
    if components:
        n["components"] = components
    if children:
        n["children"] = children
    return n


def image(sprite=None, colour=(1, 1, 1, 1), raycast=False, **extra):
    c = {"type": "Image", "raycastTarget": raycast, "color": list(colour)}
    if sprite:
        c["sprite"] = sprite
    c.update(extra)
    return c


def text(value, size=18, align=4, colour=(1, 1, 1, 1)):
    return {"type": "Text", "text": value, "fontSize": size, "alignment": align, "raycastTarget": False,
            "color": list(colour)}


def label(name, value, pos, size, font=18, align=4, colour=(1, 1, 1, 1), amin=CENTRE, amax=CENTRE,
          pivot=CENTRE, active=True):
    return node(name, rect(amin, amax, pivot, pos, size), [text(value, font, align, colour)], active=active)


def icon(name, sprite, pos, size, amin=CENTRE, amax=CENTRE, pivot=CENTRE, active=True):
    return node(name, rect(amin, amax, pivot, pos, size), [image(sprite)], active=active)


PANEL = (0.05, 0.07, 0.1, 0.82)
BUTTON = (0.16, 0.2, 0.27, 1)
LEFT, MID, RIGHT = 3, 4, 5


# ---- pictures ----

def pictures(res):
    def out(name):
        return os.path.join(res, name + ".png")

    # Avatars: a head and shoulders on a coloured round plate.
    for n, (plate, skin) in enumerate([((60, 110, 200, 255), (235, 200, 160, 255)),
                                       ((190, 80, 60, 255), (170, 120, 85, 255))], start=1):
        size = 128

        def ava(x, y, plate=plate, skin=skin):
            u, v = (x + 0.5) / size, (y + 0.5) / size
            if (u - 0.5) ** 2 + (v - 0.5) ** 2 > 0.25:
                return (0, 0, 0, 0)
            if (u - 0.5) ** 2 + (v - 0.42) ** 2 < 0.035:
                return skin
            if (u - 0.5) ** 2 / 0.09 + (v - 0.95) ** 2 / 0.08 < 1:
                return (40, 40, 48, 255)
            return plate
        genlib.draw_png(out(f"gui/avatars/vorn_ava_{n}"), size, size, ava)

    gear_coin = union(minus(circle(0.5, 0.5, 0.42), circle(0.5, 0.5, 0.16)),
                      *[box(0.5 + 0.42 * math.cos(a) - 0.07, 0.5 + 0.42 * math.sin(a) - 0.07,
                            0.5 + 0.42 * math.cos(a) + 0.07, 0.5 + 0.42 * math.sin(a) + 0.07)
                        for a in [i * math.pi / 4 for i in range(8)]])
    genlib.draw_png(out("icons/coin_gear"), 32, 32, shape(32, gear_coin, (170, 180, 190, 255)))
    genlib.draw_png(out("gui/home/coin_soft"), 32, 32,
              shape(32, minus(circle(0.5, 0.5, 0.45), ring(0.5, 0.5, 0.28, 0.34)), (255, 200, 40, 255)))
    genlib.draw_png(out("gui/home/coin_hard"), 32, 32,
              shape(32, union(triangle((0.5, 0.05), (0.95, 0.4), (0.05, 0.4)),
                              triangle((0.05, 0.4), (0.95, 0.4), (0.5, 0.95))), (80, 220, 120, 255)))
    genlib.draw_png(out("gui/home/icon_exp"), 32, 32,
              shape(32, union(triangle((0.5, 0.05), (0.62, 0.38), (0.38, 0.38)),
                              triangle((0.05, 0.4), (0.95, 0.4), (0.5, 0.65)),
                              triangle((0.5, 0.55), (0.85, 0.95), (0.15, 0.95))), (90, 200, 255, 255)))
    genlib.draw_png(out("gui/home/icon_info"), 32, 32,
              shape(32, minus(circle(0.5, 0.5, 0.45), union(box(0.44, 0.42, 0.56, 0.78), circle(0.5, 0.27, 0.07))),
                    WHITE))
    genlib.draw_png(out("gui/home/icon_reward"), 32, 32,
              shape(32, union(box(0.15, 0.4, 0.85, 0.9), box(0.08, 0.28, 0.92, 0.42)), (255, 150, 0, 255)))
    genlib.draw_png(out("gui/home/lock"), 64, 64,
              shape(64, union(box(0.2, 0.45, 0.8, 0.9), minus(ring(0.5, 0.45, 0.16, 0.24), box(0, 0.45, 1, 1))),
                    WHITE))
    genlib.draw_png(out("gui/home/wait"), 64, 64,
              shape(64, minus(ring(0.5, 0.5, 0.28, 0.4), box(0.5, 0, 1, 0.5)), WHITE))
    genlib.draw_png(out("gui/home/info"), 32, 32,
              shape(32, union(circle(0.2, 0.5, 0.08), circle(0.5, 0.5, 0.08), circle(0.8, 0.5, 0.08)), WHITE))


# ---- templates ----

def home_auth():
    r = "Home_Auth"
    # Right of the middle: the statistics panel on the left stays clear of it.
    return node(r, rect(CENTRE, CENTRE, CENTRE, (170, -20), (320, 220)),
                [{"type": "UIHomeAuth", "go": r, "goRt": r, "goButton": f"{r}/Button", "goBase": f"{r}/Base",
                  "goBaseLock": f"{r}/Base/Lock", "goBaseWait": f"{r}/Base/Wait", "tBaseHint": f"{r}/Base/Hint",
                  "goApple": f"{r}/Apple", "goAppleGC": f"{r}/AppleGC"}],
                [node("Base", rect(CENTRE, CENTRE, CENTRE, (0, 0), (320, 220)), [image(colour=PANEL)], [
                    icon("Lock", "gui/home/lock", (0, 40), (64, 64)),
                    icon("Wait", "gui/home/wait", (0, 40), (64, 64), active=False),
                    label("Hint", "AUTH_HINT", (0, -20), (300, 30), 16),
                ], active=False),
                 node("Button", rect(CENTRE, CENTRE, CENTRE, (0, -74), (200, 44)),
                      [image(colour=BUTTON, raycast=True), {"type": "Button"}],
                      [label("Text", "LOGIN", (0, 0), (200, 44), 20)]),
                 node("Apple", rect(CENTRE, CENTRE, CENTRE, (0, 0), (1, 1)), active=False),
                 node("AppleGC", rect(CENTRE, CENTRE, CENTRE, (0, 0), (1, 1)), active=False)])


def currency_row(name, pos, icon_name, sprite, info=True):
    top = [1, 0.5]
    kids = [icon(icon_name, sprite, (-150, 0), (28, 28), amin=top, amax=top),
            label("Text_Value", "0", (-24, 0), (110, 32), 20, RIGHT, amin=top, amax=top, pivot=[1, 0.5])]
    if info:
        kids.append(node("Info", rect(top, top, CENTRE, (-8, 0), (16, 16)),
                         [image("gui/home/info", raycast=True), {"type": "Button"}]))
    return node(name, rect([1, 1], [1, 1], [1, 1], pos, (170, 40)), [image(colour=PANEL)], kids)


def status_group():
    r = "Home_StatusGroup"
    hard = currency_row("Hard", (0, 0), "Icon_Hard", "gui/home/coin_hard")
    hard["children"].append(node("Add", rect([0, 0.5], [0, 0.5], CENTRE, (-14, 0), (24, 24)),
                                 [image(colour=(0.2, 0.7, 0.3, 1), raycast=True), {"type": "Button"}],
                                 [label("Text", "+", (0, 0), (24, 24), 20)]))
    soft = currency_row("Soft", (-214, 0), "Icon_Soft", "gui/home/coin_soft")
    # The rows stand in a line from the right, apart by more than the add button that sticks out of the
    # hard-currency row; the gear row, put first when it comes, goes at the left.
    row = {"type": "HorizontalLayoutGroup", "spacing": 36, "childAlignment": 5, "childControlWidth": False,
           "childControlHeight": False, "childForceExpandWidth": False, "childForceExpandHeight": False}
    return node(r, rect([1, 1], [1, 1], [1, 1], (-24, -20), (590, 40)),
                [{"type": "UIHomeMoneyStats", "go": r, "goRt": r, "SoftRt": f"{r}/Soft",
                  "SoftGoIcon": f"{r}/Soft/Icon_Soft", "SoftTextValue": f"{r}/Soft/Text_Value",
                  "SoftInfoButton": f"{r}/Soft/Info", "HardGo": f"{r}/Hard", "HardGoIcon": f"{r}/Hard/Icon_Hard",
                  "HardTextValue": f"{r}/Hard/Text_Value", "HardInfoButton": f"{r}/Hard/Info",
                  "HardAddButton": f"{r}/Hard/Add"}, row],
                [soft, hard])


def info_button():
    r = "Home_InfoButton"
    entry = lambda name, value, y: node(  # noqa: E731
        name, rect([1, 0.5], [1, 0.5], [1, 0.5], (0, y), (180, 40)),
        [image(colour=BUTTON, raycast=True), {"type": "Button"}],
        [label("Text", value, (0, 0), (180, 40), 16)], active=False)
    return node(r, rect([1, 1], [1, 1], [1, 1], (-24, -74), (40, 40)),
                [image(colour=BUTTON, raycast=True), {"type": "Button"},
                 {"type": "UIHomeInfoButton", "go": r, "goRt": r, "goButton": r, "slideRT": f"{r}/Slide",
                  "goLogout": f"{r}/Slide/Logout", "bLogout": f"{r}/Slide/Logout",
                  "tLogout": f"{r}/Slide/Logout/Text", "goAccount": f"{r}/Slide/Account",
                  "bAccount": f"{r}/Slide/Account", "tAccount": f"{r}/Slide/Account/Text",
                  "goAccountDeleted": f"{r}/Deleted", "tAccountDeleted": f"{r}/Deleted"}],
                [icon("Icon", "gui/home/info", (0, 0), (28, 28)),
                 node("Slide", rect([0, 0.5], [0, 0.5], [1, 0.5], (-32, 0), (1, 40)), None, [
                     entry("Account", "PROFILE_ACCOUNT", 0), entry("Logout", "LOGOUT", -44)]),
                 label("Deleted", "", (0, -30), (300, 24), 14, RIGHT, (1, 0.4, 0.3, 1), amin=[1, 0], amax=[1, 0],
                       pivot=[1, 1], active=False)])


def def_text():
    return node("DefText", rect(CENTRE, CENTRE, CENTRE, (0, -340), (900, 24)),
                [{"type": "Text", "text": "", "fontSize": 14, "alignment": MID, "raycastTarget": False,
                  "supportRichText": True, "color": [1, 1, 1, 0.6]}])


# ---- scene ----

TL = [0, 1]


def name_block():
    p = "CanvasMenu/Profile/Home_PlayerName"
    return node("Home_PlayerName", rect(TL, TL, TL, (40, -24), (460, 96)),
                [image(colour=PANEL),
                 {"type": "UIHomePlayername", "go": p, "goRt": p, "tPlayerID": f"{p}/ID", "tPlayerName": f"{p}/Name",
                  "PlayerNameButton": f"{p}/Name", "AvatarRaw": f"{p}/Avatar", "AvatarButton": f"{p}/Avatar",
                  "goProgress": f"{p}/Progress", "goLVL": f"{p}/LVL", "rtLineValue": f"{p}/Progress/Line",
                  "tProgressValue": f"{p}/Progress/Value", "tLVLValueInt": f"{p}/LVL/Value",
                  "tLVLLabel": f"{p}/LVL/Label"}],
                [node("Avatar", rect([0, 0.5], [0, 0.5], [0, 0.5], (8, 0), (80, 80)),
                      # The picture of a player without an account until the account's own is known.
                      [{"type": "RawImage", "raycastTarget": True, "texture": "gui/avatars/vorn_ava_0"},
                       {"type": "Button"}]),
                 # The name itself is what a player taps to change it: its text takes the press.
                 node("Name", rect(TL, TL, TL, (100, -8), (240, 34)),
                      [dict(text("PLAYER", 26, LEFT), raycastTarget=True), {"type": "Button"}]),
                 label("ID", "", (100, -40), (240, 20), 14, LEFT, (0.7, 0.75, 0.8, 1), amin=TL, amax=TL, pivot=TL),
                 node("LVL", rect([1, 1], [1, 1], [1, 1], (-8, -8), (100, 56)), None, [
                     label("Label", "PROFILE_LEVEL", (0, 0), (100, 20), 14, RIGHT, (0.7, 0.75, 0.8, 1),
                           amin=[1, 1], amax=[1, 1], pivot=[1, 1]),
                     label("Value", "1", (0, -20), (100, 36), 30, RIGHT, amin=[1, 1], amax=[1, 1], pivot=[1, 1])],
                      active=False),
                 node("Progress", rect(TL, TL, TL, (100, -64), (340, 24)), None, [
                     node("Back", rect(TL, TL, TL, (0, -4), (224, 16)), [image(colour=(1, 1, 1, 0.15))]),
                     node("Line", rect(TL, TL, TL, (0, -4), (2, 16)), [image(colour=(0.35, 0.75, 1, 1))]),
                     label("Value", "", (232, 0), (110, 24), 13, LEFT, amin=TL, amax=TL, pivot=TL)],
                      active=False)])


def stats_panel():
    s = "Stats"
    grey = (0.7, 0.75, 0.8, 1)

    def counter(name, caption, x):
        return node(name, rect(TL, TL, TL, (x, -150), (120, 60)), None, [
            label("Caption", caption, (0, 0), (120, 20), 14, MID, grey, amin=[0.5, 1], amax=[0.5, 1],
                  pivot=[0.5, 1]),
            label("Text", "0", (0, -20), (120, 36), 26, MID, amin=[0.5, 1], amax=[0.5, 1], pivot=[0.5, 1])])

    def entry(name, value, y):
        return node(name, rect(TL, TL, TL, (0, y), (260, 36)),
                    [image(colour=BUTTON, raycast=True), {"type": "Button"}],
                    [label("Text", value, (0, 0), (260, 36), 16)], active=False)

    return node(s, rect(TL, TL, TL, (40, -120), (460, 300)), [image(colour=PANEL)], [
        label("Header", "PROFILE_STATS", (12, -8), (300, 28), 20, LEFT, amin=TL, amax=TL, pivot=TL),
        node("kdbar", rect(TL, TL, TL, (12, -44), (436, 96)), None, [
            label("header", "PROFILE_KD", (0, 0), (120, 20), 14, LEFT, grey, amin=TL, amax=TL, pivot=TL),
            label("value", "0.00", (0, -20), (140, 40), 34, LEFT, amin=TL, amax=TL, pivot=TL),
            label("skill", "", (150, -26), (280, 30), 20, LEFT, amin=TL, amax=TL, pivot=TL),
            node("bar", rect(TL, TL, TL, (0, -72), (436, 10)), [image(colour=(0.85, 0.25, 0.2, 1))], [
                node("barvalue", rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0)),
                     [image(colour=(0.3, 0.8, 0.35, 1), imageType=3, fillMethod=0, fillAmount=0)])])]),
        counter("F", "KILLS", 12), counter("D", "DEATHS", 170), counter("A", "ASSISTS", 328),
        node("gstats", rect(TL, TL, TL, (12, -226), (260, 36)),
             [image(colour=BUTTON, raycast=True), {"type": "Button"}], [
                 node("Icon", rect([0, 0.5], [0, 0.5], [0, 0.5], (6, 0), (24, 24)),
                      [{"type": "RawImage", "raycastTarget": False, "texture": "gui/menu/tab_play"}]),
                 label("Text", "GAME_MODEA", (0, 0), (260, 36), 16),
                 entry("modeall", "GAME_MODEA", -40), entry("mode0", "GAME_MODE0", -80),
                 entry("mode1", "GAME_MODE1", -120), entry("mode2", "GAME_MODE2", -160)]),
        node("Rating", rect(TL, TL, TL, (284, -226), (164, 36)),
             [image(colour=BUTTON, raycast=True), {"type": "Button"}],
             [label("Text", "GAME_RATING", (0, 0), (164, 36), 16)]),
    ], active=False)


def side_button(name, caption, y, comp):
    return node(name, rect([1, 0], [1, 0], [1, 0], (-24, y), (200, 48)),
                [image(colour=BUTTON, raycast=True), {"type": "Button"}, comp],
                [node("Icon", rect([0, 0.5], [0, 0.5], [0, 0.5], (8, 0), (32, 32)), [image("gui/menu/tab_profile")]),
                 label("Text", caption, (20, 0), (150, 48), 18),
                 label("Count", "", (-8, 0), (30, 30), 16, RIGHT, (1, 0.8, 0.2, 1), amin=[1, 0.5], amax=[1, 0.5],
                       pivot=[1, 0.5])])


def popup():
    return node("NPopup", rect(CENTRE, CENTRE, CENTRE, (0, -400), (380, 80)), [image(colour=(0.04, 0.05, 0.08, 0.92))], [
        icon("IconReward", "gui/home/icon_reward", (-150, 0), (48, 48)),
        icon("IconSoft", "gui/home/coin_soft", (130, 0), (32, 32)),
        icon("IconExp", "gui/home/icon_exp", (130, 0), (32, 32)),
        icon("IconInfo", "gui/home/icon_info", (-150, 0), (40, 40)),
        label("TextInfo", "", (10, 12), (250, 28), 16, LEFT),
        label("Text", "0", (40, -14), (130, 30), 22, RIGHT, (1, 0.85, 0.3, 1)),
        node("Bonus", rect([1, 0.5], [1, 0.5], [1, 0.5], (-6, 0), (44, 44)),
             [image(colour=(0.2, 0.7, 0.3, 1), raycast=True), {"type": "Button"}],
             [label("Text", "x2", (0, 0), (44, 44), 16)]),
    ], active=False)


def underline_tab(kids, name):
    """Gives the tab CanvasMenu/Menu/NAME its hidden underline "ActiveLine" (shown while its screen is)."""
    tab = next(c for c in next(c for c in kids if c["name"] == "Menu")["children"] if c["name"] == name)
    tab["children"] = [c for c in tab.get("children", []) if c["name"] != "ActiveLine"]
    tab["children"].append(node("ActiveLine", rect([0, 0], [1, 0], [0.5, 0], (0, 0), (0, 4)),
                                [image(colour=(1, 0.6, 0.1, 1))], active=False))


def patch_scene(scene):
    kids = genlib.root(scene, "CanvasMenu")["children"]
    profile = next(c for c in kids if c["name"] == "Profile")
    # Right of the tab column.
    profile["rect"] = rect([0, 0], [1, 1], CENTRE, (72, 0), (-144, 0))
    profile["children"] = [
        name_block(), stats_panel(),
        side_button("Friends", "FRIENDS", 80, {"type": "UIHomeFriends", "_iconImage": "CanvasMenu/Profile/Friends/Icon",
                                                "_notifyCountText": "CanvasMenu/Profile/Friends/Count",
                                                "_normalIco": "gui/menu/tab_profile",
                                                "_notifyIco": "gui/home/icon_reward"}),
        side_button("Daily", "DAILY", 24, {"type": "UIHomeDaily"}),
    ]
    underline_tab(kids, "Profile")
    kids[:] = [c for c in kids if c["name"] != "NPopup"]
    kids.append(popup())


def main():
    res = genlib.resources()
    pictures(res)
    for name, tree in (("Home_Auth", home_auth()), ("Home_StatusGroup", status_group()),
                       ("Home_InfoButton", info_button()), ("DefText", def_text())):
        genlib.write_json(os.path.join(res, "prefabs", "ui", name + ".json"), tree)
    genlib.patch_start_scene(res, patch_scene)


if __name__ == "__main__":
    main()
