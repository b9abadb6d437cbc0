#!/usr/bin/env python3
"""Generates the name and avatar dialogs, the account panel and the shared confirmation dialog:

  pictures   gui/avatars/vorn_ava_0                      the picture of a player without an account:
                                                         a grey figure on a grey plate
             gui/avatars/vorn_ava_3 .. vorn_ava_6       the other stock avatars (5 and 6 premium)
             gui/account/edit                            the pencil in the empty name field
  templates  prefabs/ui/AccountMenu                      the account panel (UIAccount)
             prefabs/ui/UnlockBar                        the confirmation dialog over a blurred backdrop
  scene      scenes/start.json: CanvasMenu/ChangeName and CanvasMenu/ChangeAvatar (right after
             CanvasMenu/Profile), and the GUIChangeName and GUIChangeAvatar components on GUI

Only the nodes above are replaced; the rest of the scene stays as it is, and the output is the same
on every run. Standard library only. Usage: tools/gen_account_ui.py [resources folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from genlib import box, union  # noqa: E402
from gen_home_ui import BUTTON, CENTRE, LEFT, MID, PANEL, image, label, node, rect, text  # noqa: E402
from gen_menu_textures import shape, triangle  # noqa: E402

ORANGE = (1, 0.39, 0, 1)
GREY = (0.7, 0.75, 0.8, 1)
TL = [0, 1]
TOP = [0.5, 1]
BOTTOM = [0.5, 0]


# ---- pictures ----

def pictures(res):
    # Same head-and-shoulders look as the first two; the premium ones get a gold rim, the one without
    # an account is all greys.
    looks = {0: ((88, 94, 102, 255), (168, 174, 182, 255), None),
             3: ((40, 150, 90, 255), (235, 200, 160, 255), None),
             4: ((120, 70, 170, 255), (140, 95, 65, 255), None),
             5: ((30, 30, 36, 255), (235, 200, 160, 255), (235, 180, 40, 255)),
             6: ((200, 40, 60, 255), (170, 120, 85, 255), (235, 180, 40, 255))}
    size = 128
    for n, (plate, skin, rim) in looks.items():
        def ava(x, y, plate=plate, skin=skin, rim=rim):
            u, v = (x + 0.5) / size, (y + 0.5) / size
            r2 = (u - 0.5) ** 2 + (v - 0.5) ** 2
            if r2 > 0.25:
                return (0, 0, 0, 0)
            if rim and r2 > 0.205:
                return rim
            if (u - 0.5) ** 2 + (v - 0.42) ** 2 < 0.035:
                return skin
            if (u - 0.5) ** 2 / 0.09 + (v - 0.95) ** 2 / 0.08 < 1:
                return (40, 40, 48, 255)
            return plate
        genlib.draw_png(os.path.join(res, f"gui/avatars/vorn_ava_{n}.png"), size, size, ava)
    pencil = union(triangle((0.15, 0.85), (0.22, 0.62), (0.38, 0.78)),
                   triangle((0.22, 0.62), (0.62, 0.22), (0.78, 0.38)),
                   triangle((0.22, 0.62), (0.78, 0.38), (0.38, 0.78)),
                   box(0.66, 0.14, 0.86, 0.34))
    genlib.draw_png(os.path.join(res, "gui/account/edit.png"), 32, 32, shape(32, pencil, (255, 255, 255, 200)))


# ---- shared pieces ----

def button(name, caption, pos, size, colour=BUTTON, amin=CENTRE, amax=CENTRE, pivot=CENTRE, active=True):
    return node(name, rect(amin, amax, pivot, pos, size), [image(colour=colour, raycast=True), {"type": "Button"}],
                [label("Text", caption, (0, 0), size, 20)], active=active)


def header(caption, width):
    return node("Header", rect(TOP, TOP, TOP, (0, 0), (width, 56)), [image(colour=(0, 0, 0, 0.35))],
                [label("Text", caption, (0, 0), (width, 56), 26)])


# ---- scene: the two dialogs ----

def change_name():
    r = "CanvasMenu/ChangeName"
    field = node("Input", rect(CENTRE, CENTRE, CENTRE, (0, 30), (420, 56)),
                 [image(colour=(0, 0, 0, 0.5), raycast=True),
                  {"type": "InputField", "characterLimit": 20, "textComponent": f"{r}/Input/Text",
                   "placeholder": f"{r}/Input/Placeholder"}],
                 [label("Text", "", (16, 0), (-32, 0), 26, LEFT, amin=[0, 0], amax=[1, 1], pivot=[0, 0.5]),
                  node("Placeholder", rect([0, 0], [1, 1], [0, 0.5], (56, 0), (-72, 0)),
                       [text("PROFILE_PLACEHOLDER", 22, LEFT, (1, 1, 1, 0.35))],
                       [node("Icon", rect([0, 0.5], [0, 0.5], [1, 0.5], (-10, 0), (28, 28)),
                             [image("gui/account/edit")])])])
    return node("ChangeName", rect(CENTRE, CENTRE, CENTRE, (72, 0), (560, 320)), [image(colour=PANEL, raycast=True)], [
        header("PROFILE_NAME", 560),
        field,
        label("Code", "", (0, -30), (520, 30), 18, MID, (1, 0.85, 0.3, 1)),
        node("Buttons", rect(BOTTOM, BOTTOM, BOTTOM, (0, 20), (520, 56)), None, [
            button("Confirm", "PROFILE_CONFIRM", (0, 0), (240, 56), ORANGE, active=False),
            button("Continue", "PROFILE_CONTINUE", (0, 0), (240, 56), active=False)]),
    ])


def change_avatar():
    tile = node("Avatar", rect(CENTRE, CENTRE, [0, 0.5], (-330, 80), (100, 100)),
                [image(colour=(1, 1, 1, 0.12), raycast=True), {"type": "Button"}],
                [node("Icon", rect([0, 0], [1, 1], CENTRE, (0, 0), (-8, -8)), [{"type": "RawImage"}])],
                active=False)
    return node("ChangeAvatar", rect(CENTRE, CENTRE, CENTRE, (72, 0), (760, 380)),
                [image(colour=PANEL, raycast=True)], [
        header("PROFILE_AVATAR", 760),
        node("Panel", rect(CENTRE, CENTRE, CENTRE, (0, -30), (720, 280)), None, [tile]),
        node("Buttons", rect(BOTTOM, BOTTOM, BOTTOM, (0, 20), (720, 56)), None, [
            label("Code", "", (0, 70), (700, 30), 18, MID, (1, 0.85, 0.3, 1)),
            button("Confirm", "PROFILE_CONFIRM", (-130, 0), (240, 56), ORANGE, active=False),
            button("Continue", "PROFILE_CONTINUE", (0, 0), (240, 56), active=False)]),
    ])


def patch_scene(scene):
    kids = genlib.root(scene, "CanvasMenu")["children"]
    kids[:] = [c for c in kids if c["name"] not in ("ChangeName", "ChangeAvatar")]
    at = next(i for i, c in enumerate(kids) if c["name"] == "Profile") + 1
    kids[at:at] = [change_name(), change_avatar()]
    genlib.place_components(genlib.root(scene, "GUI"), ("GUIChangeName", "GUIChangeAvatar"))


# ---- templates ----

def account_menu():
    r = "AccountMenu"

    def row(name, y, caption, btn_caption, btn_colour=BUTTON, extra=None):
        kids = [label("Text", caption, (24, 0), (520, 48), 20, LEFT, amin=[0, 0.5], amax=[0, 0.5], pivot=[0, 0.5]),
                button("Button", btn_caption, (-24, 0), (300, 48), btn_colour, [1, 0.5], [1, 0.5], [1, 0.5])]
        return node(name, rect(TL, [1, 1], TOP, (0, y), (0, 64)), [image(colour=(1, 1, 1, 0.06))],
                    kids + (extra or []))

    def section(name, caption, y):
        return label(name, caption, (24, y), (600, 40), 24, LEFT, ORANGE, amin=TL, amax=TL, pivot=TL)

    status = row("Status", -56, "PROFILE_STATUS", "PROFILE_LOGOUT")
    status["children"].append(label("Name", "", (200, 0), (420, 48), 20, LEFT, amin=[0, 0.5], amax=[0, 0.5],
                                    pivot=[0, 0.5]))
    status["children"][2]["components"][0]["supportRichText"] = True
    delete = row("Delete", -128, "PROFILE_PROFILEDELETE", "PROFILE_DELETE", (200 / 255, 50 / 255, 0, 1),
                 [label("Pending", "", (200, 0), (300, 48), 16, LEFT, (1, 0.4, 0.3, 1), amin=[0, 0.5],
                        amax=[0, 0.5], pivot=[0, 0.5], active=False)])
    policy = row("Policy", -256, "PROFILE_POLICY", "CASE_OPEN")
    licence = row("License", -328, "PROFILE_LICENSE", "CASE_OPEN")
    return node(r, rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0)),
                [image(colour=(0, 0, 0, 0)), {"type": "ContentSizeFitter"},
                 {"type": "UIAccount", "goPanelSize": r, "tAccountTable": f"{r}/AccountTable",
                  "tLegalTable": f"{r}/LegalTable", "tAccountStatus": f"{r}/Status/Text",
                  "tAccountName": f"{r}/Status/Name", "tAccountExitButton": f"{r}/Status/Button/Text",
                  "bAccountExit": f"{r}/Status/Button", "goAccountDelete": f"{r}/Delete/Pending",
                  "tAccountDelete": f"{r}/Delete/Text", "tAccountDeleteButton": f"{r}/Delete/Button/Text",
                  "bAccountDelete": f"{r}/Delete/Button", "tPolicy": f"{r}/Policy/Text",
                  "tPolicyButton": f"{r}/Policy/Button/Text", "bPolicy": f"{r}/Policy/Button",
                  "tLicense": f"{r}/License/Text", "tLicenseButton": f"{r}/License/Button/Text",
                  "bLicense": f"{r}/License/Button", "deletetimer": 90}],
                [section("AccountTable", "PROFILE_ACCOUNT", -8), status, delete,
                 section("LegalTable", "PROFILE_LEGAL", -208), policy, licence])


def unlock_bar():
    card = node("attach", rect(CENTRE, CENTRE, CENTRE, (0, 10), (480, 230)), None, [
        node("bg", rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0)), [image(colour=(1, 1, 1, 0.05))]),
        node("icon", rect(CENTRE, CENTRE, CENTRE, (0, 0), (96, 96)), [image("gui/home/icon_info")]),
        node("done", rect(CENTRE, CENTRE, CENTRE, (0, 0), (96, 96)), [image("gui/home/icon_reward")]),
        label("header", "", (0, 46), (480, 40), 24, MID, amin=TOP, amax=TOP, pivot=TOP),
        label("desc", "", (0, 0), (350, 200), 17, 1, GREY, amin=TOP, amax=TOP, pivot=TOP),
    ])
    return node("UnlockBar", rect(CENTRE, CENTRE, CENTRE, (0, 0), (540, 400)),
                [image(colour=(0.04, 0.05, 0.08, 0.96), raycast=True)], [
        card,
        node("primetext", rect(CENTRE, CENTRE, CENTRE, (0, -110), (480, 30)), [text("", 16, MID, ORANGE)]),
        node("Detail", rect(CENTRE, CENTRE, CENTRE, (0, -110), (200, 30)),
             [image(colour=BUTTON, raycast=True), {"type": "Button"}]),
        node("cost", rect(CENTRE, CENTRE, CENTRE, (0, -140), (200, 30)), None, [
            label("text", "", (16, 0), (160, 30), 20, LEFT),
            node("icon", rect([0, 0.5], [0, 0.5], [0, 0.5], (0, 0), (24, 24)), [image("gui/home/coin_hard")])]),
        button("Back", "BUY_RETURN", (20, 20), (230, 56), amin=[0, 0], amax=[0, 0], pivot=[0, 0]),
        button("Buy", "", (-20, 20), (230, 56), (0.2, 0.7, 0.3, 1), amin=[1, 0], amax=[1, 0], pivot=[1, 0]),
        button("Info", "", (-20, 20), (230, 56), ORANGE, amin=[1, 0], amax=[1, 0], pivot=[1, 0]),
    ])


def main():
    res = genlib.resources()
    pictures(res)
    genlib.write_json(os.path.join(res, "prefabs", "ui", "AccountMenu.json"), account_menu())
    genlib.write_json(os.path.join(res, "prefabs", "ui", "UnlockBar.json"), unlock_bar())
    genlib.patch_start_scene(res, patch_scene)


if __name__ == "__main__":
    main()
