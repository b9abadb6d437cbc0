#!/usr/bin/env python3
"""Generates the scoreboard's widgets and the end-of-match templates and pictures.

Widgets: the root "CanvasScore" of resources/scenes/start.json (placed before "HUD" and replaced on
each run): the two team scores ("Panel_main/Score0", "Score1"), the rows' parent "Panel_score" with
the column headers "Panel_info0"/"Panel_info1" ("Nick", "Money", "F", "A", "D") and the hidden row
template "Panel_player" ("Icon", "Nick", "Money", "F", "A", "D", "ID"). The object "HUD" gets the
HUDScore component.

Templates:
  prefabs/ui/Score_loading   the next-map bar
  prefabs/ui/gameend         the result banner: "Text", "Text0", "Text1", "back0", "back1",
                             "Icon0", "Icon1"
  prefabs/ui/Game_End        the end canvas with its UIGameEnd: info panels ("InfoScale", template
                             "Info" with "Nick/Text", "F/Text", "D/Text", "A/Text"), the result line,
                             the reward panel, the score table ("Score/Table/Score/0".."9") and the
                             screen buttons

Pictures (white, tinted by the widgets):
  gui/gameend/add_friend, appeal, like   the score table's action icons
  gui/gameend/coin, exp                  the reward panel's column icons

Standard library only; the output is the same on every run.
Usage: tools/gen_scores_ui.py [resources folder]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from gen_hud import box, circle, edge, rect, text, ui  # noqa: E402

DARK = (0.06, 0.07, 0.09, 0.82)
ROW = (0.12, 0.14, 0.18, 0.85)
LINE = (0.03, 0.035, 0.05, 0.9)
# Under each line of the score table: the local line, drawn less opaque than the others, lets more of
# it through and so stands out lighter.
PLATE = (0.5, 0.52, 0.58, 1)
# The scoreboard's backing: the local row's white at a quarter over it reads lighter than the others.
BOARD = (0.1, 0.11, 0.14, 1)
GREY = (0.75, 0.78, 0.82, 1)
BLUE = (0, 82 / 255, 182 / 255, 1)
ORANGE = (182 / 255, 82 / 255, 0, 1)
YELLOW = (1, 200 / 255, 0, 1)

# --- pictures -------------------------------------------------------------------------------------


def icon(shape, size=64):
    def px(x, y):
        return 255, 255, 255, 255 * edge(shape(x + 0.5, y + 0.5), 1.2)
    return size, size, px


def add_friend(x, y):
    head = circle(x, y, 26, 20, 11)
    body = max(circle(x, y, 26, 56, 22), y - 52)
    plus = min(max(abs(x - 52) - 3, abs(y - 22) - 11), max(abs(x - 52) - 11, abs(y - 22) - 3))
    return min(head, body, plus)


def appeal(x, y):
    # A warning triangle with a bar and a dot.
    tri = max(y - 56, abs(x - 32) * 1.7 - (y - 6))
    hole = min(max(abs(x - 32) - 3, abs(y - 34) - 11), circle(x, y, 32, 50, 3.5))
    return max(tri, -hole)


def like(x, y):
    # A thumb up: a palm block and a raised thumb.
    palm = box(x, y, 22, 28, 52, 56)
    thumb = max(abs((x - 30) * 0.9 + (y - 18) * 0.45) - 6, abs(y - 18) - 14)
    cuff = box(x, y, 8, 30, 18, 56)
    return min(palm, thumb, cuff)


def coin(x, y):
    ring = abs(circle(x, y, 32, 32, 24)) - 4
    bar = max(abs(x - 32) - 4, abs(y - 32) - 12)
    return min(ring, bar)


def star(x, y):
    a = math.atan2(y - 32, x - 32)
    r = math.hypot(x - 32, y - 32)
    k = 0.5 + 0.5 * math.cos(5 * (a + math.pi / 2))
    return r - (12 + 14 * k)


def all_pictures():
    return {
        "gui/gameend/add_friend": icon(add_friend),
        "gui/gameend/appeal": icon(appeal),
        "gui/gameend/like": icon(like),
        "gui/gameend/coin": icon(coin),
        "gui/gameend/exp": icon(star),
    }

# --- helpers --------------------------------------------------------------------------------------


def img(color=(1, 1, 1, 1), sprite=None, raycast=False):
    c = {"type": "Image", "color": list(color), "raycastTarget": raycast}
    if sprite:
        c["sprite"] = sprite
    return c


def label(name, value, pos, size, font, align=4, color=(1, 1, 1, 1), anchor=(0.5, 0.5), pivot=(0.5, 0.5),
          bold=False):
    return ui(name, rect(anchor, pos, size, pivot), [text(value, font, align, color, bold)])


def button(name, pos, size, caption, anchor=(0.5, 0.5), active=True, color=(0.2, 0.5, 0.9, 1)):
    return ui(name, rect(anchor, pos, size), [img(color, raycast=True), {"type": "Button"}],
              [label("Text", caption, (0, 0), size, 22, bold=True)], active=active)

# --- scoreboard -----------------------------------------------------------------------------------


def header(name, x):
    cols = [("Nick", "NICK", 80, 3, 220), ("Money", "$", 300, 4, 90), ("F", "F", 370, 4, 50),
            ("A", "A", 420, 4, 50), ("D", "D", 470, 4, 50)]
    return ui(name, rect((0, 1), (x, 36), (500, 32), (0, 1)), [img(DARK)],
              [label(n, v, (cx, -16), (w, 28), 16, al, GREY, anchor=(0, 1), pivot=(0, 0.5)
                     if al == 3 else (0.5, 0.5)) for n, v, cx, al, w in cols])


def player_row():
    return ui("Panel_player", rect((0, 1), (0, 0), (500, 76), (0, 1)), [img(ROW)], [
        ui("Icon", rect((0, 0.5), (40, 0), (64, 64)), [img((1, 1, 1, 0))]),
        label("Nick", "", (80, 10), (220, 30), 22, 3, anchor=(0, 0.5), pivot=(0, 0.5)),
        label("ID", "", (80, -20), (220, 20), 13, 3, GREY, anchor=(0, 0.5), pivot=(0, 0.5)),
        label("Money", "", (300, 0), (90, 30), 20, 4, YELLOW, anchor=(0, 0.5)),
        label("F", "", (370, 0), (50, 30), 22, 4, anchor=(0, 0.5)),
        label("A", "", (420, 0), (50, 30), 22, 4, anchor=(0, 0.5)),
        label("D", "", (470, 0), (50, 30), 22, 4, anchor=(0, 0.5)),
    ], active=False)


def score_canvas():
    main = ui("Panel_main", rect((0.5, 1), (0, -60), (400, 80)), [img(DARK)], [
        ui("Team0", rect((0.5, 0.5), (-100, 0), (180, 72)), [img(BLUE)]),
        ui("Team1", rect((0.5, 0.5), (100, 0), (180, 72)), [img(ORANGE)]),
        label("Score0", "0", (-100, 0), (180, 72), 48, bold=True),
        label("Score1", "0", (100, 0), (180, 72), 48, bold=True),
    ])
    panel = ui("Panel_score", rect((0.5, 1), (0, -170), (1022, 420), (0.5, 1)), [img(BOARD)], [
        header("Panel_info0", -8), header("Panel_info1", 514), player_row()])
    return {"name": "CanvasScore", "layer": 5, "rect": rect((0.5, 0.5), (0, 0), (0, 0), stretch=True),
            "components": [{"type": "Canvas", "sortingOrder": 35},
                           {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720],
                            "matchWidthOrHeight": 1},
                           {"type": "GraphicRaycaster", "enabled": False}],
            "children": [main, panel]}


def loading_bar():
    return {"name": "Score_loading", "layer": 5, "rect": rect((0.5, 0.5), (0, -266), (1022, 10)),
            "components": [img((1, 200 / 255, 0, 0.9))]}

# --- banner ---------------------------------------------------------------------------------------


def banner():
    r = rect((0.5, 0.5), (0, 100), (0, 200))
    r.update({"anchorMin": [0, 0.5], "anchorMax": [1, 0.5]})
    return {"name": "gameend", "layer": 5, "rect": r, "components": [img((0, 0, 0, 0.55))], "children": [
        ui("back0", rect((0.5, 0.5), (-170, -40), (200, 90)), [img(BLUE)]),
        ui("back1", rect((0.5, 0.5), (170, -40), (200, 90)), [img(ORANGE)]),
        ui("Icon0", rect((0.5, 0.5), (-235, -40), (60, 60)), [img((1, 1, 1, 1), "gui/team_icon_blue")]),
        ui("Icon1", rect((0.5, 0.5), (235, -40), (60, 60)), [img((1, 1, 1, 1), "gui/team_icon_red")]),
        label("Text0", "0", (-150, -40), (120, 80), 56, bold=True),
        label("Text1", "0", (150, -40), (120, 80), 56, bold=True),
        label("Text", "", (0, 50), (900, 80), 64, color=(1, 1, 1, 1), bold=True),
    ]}

# --- end canvas -----------------------------------------------------------------------------------


def info_panel():
    def stat(name, x, caption):
        return ui(name, rect((0.5, 0.5), (x, -22), (60, 40)), [], [
            label("Label", caption, (0, 10), (60, 18), 13, color=GREY),
            label("Text", "0", (0, -8), (60, 24), 20, bold=True)])
    return ui("Info", rect((0.5, 0), (0, 0), (210, 96), (0.5, 0)), [img(DARK)], [
        ui("Nick", rect((0.5, 0.5), (0, 26), (200, 34)), [], [label("Text", "", (0, 0), (200, 34), 20, bold=True)]),
        stat("F", -62, "K"), stat("D", 0, "D"), stat("A", 62, "A"),
    ], active=False)


def reward_panel():
    def cell(name, x, y, value="0", font=24, color=(1, 1, 1, 1)):
        return label(name, value, (x, y), (130, 36), font, color=color)

    def ico(name, x, y, sprite):
        return ui(name, rect((0.5, 0.5), (x, y), (30, 30)), [img((1, 1, 1, 1), sprite)])

    def bar(name, y, color, back=True):
        fill = ui("Fill", rect((0, 0), (0, 0), (0, 0), stretch=True), [img(color)])
        fill["rect"]["anchorMax"] = [0, 1]
        comps = [img((0.1, 0.1, 0.12, 1))] if back else []
        comps.append({"type": "Slider", "value": 0, "minValue": 0, "maxValue": 1, "interactable": False,
                      "fillRect": f"Game_End/Reward/{name}/Fill"})
        return ui(name, rect((0.5, 0.5), (0, y), (440, 16)), comps, [fill])

    prime = ui("Prime", rect((0.5, 0.5), (0, -175), (440, 60)), [img((0.25, 0.2, 0.05, 0.9), raycast=True),
                                                                 {"type": "Button"}],
               [label("Text", "", (0, 0), (430, 56), 16)])
    return ui("Reward", rect((1, 0.5), (560, 40), (480, 420), (1, 0.5)), [img(DARK)], [
        label("Title", "", (0, 180), (460, 40), 26, bold=True),
        label("ColBase", "", (-10, 120), (140, 56), 16, color=GREY),
        label("ColPrime", "", (150, 120), (140, 56), 16, color=YELLOW),
        label("RowCoin", "", (-160, 60), (130, 36), 20, 3),
        label("RowExp", "", (-160, 10), (130, 36), 20, 3),
        cell("CoinB", -10, 60), ico("CoinBImg", 50, 60, "gui/gameend/coin"),
        cell("ExpB", -10, 10), ico("ExpBImg", 50, 10, "gui/gameend/exp"),
        cell("CoinP", 150, 60, color=YELLOW), ico("CoinPImg", 210, 60, "gui/gameend/coin"),
        cell("ExpP", 150, 10, color=YELLOW), ico("ExpPImg", 210, 10, "gui/gameend/exp"),
        label("Level", "", (-160, -45), (140, 30), 22, 3, bold=True),
        label("LevelInfo", "", (150, -45), (180, 30), 18, 5),
        bar("AnimExp", -75, (1, 225 / 255, 0, 0.5)),
        bar("Current", -75, (1, 225 / 255, 0, 1), back=False),
        label("AllInfo", "", (0, -105), (440, 26), 15, color=GREY),
        prime,
    ])


def line_place(i):
    return (-305 if i < 5 else 305, 140 - 68 * (i % 5))


def line_plate(i):
    return ui(f"plate{i}", rect((0.5, 0.5), line_place(i), (590, 62)), [img(PLATE)])


def score_line(i):
    x, y = line_place(i)

    def col(name, cx, w):
        return ui(name, rect((0.5, 0.5), (cx, 0), (w, 60)), [], [label("Text", "", (0, 0), (w, 40), 22)])
    name = ui("name", rect((0.5, 0.5), (-150, 0), (280, 64)), [], [
        ui("Icon", rect((0.5, 0.5), (-110, 0), (56, 56)), [img((1, 1, 1, 0))]),
        label("Text", "", (30, 0), (220, 40), 22, 3, pivot=(0.5, 0.5))])
    action = ui("action", rect((0.5, 0.5), (265, 0), (44, 44)), [], [
        ui("Icon", rect((0.5, 0.5), (0, 0), (40, 40)), [img((1, 1, 1, 1), raycast=True), {"type": "Button"}])])
    return ui(str(i), rect((0.5, 0.5), (x, y), (590, 62)), [img(LINE)], [
        ui("clan", rect((0.5, 0.5), (-275, 0), (30, 30)), [], [ui("Icon", rect((0.5, 0.5), (0, 0), (28, 28)),
                                                                 [img((1, 1, 1, 0))])]),
        name, col("k", 40, 60), col("d", 100, 60), col("a", 160, 60), col("kd", 220, 70), action])


def score_table():
    heads = [("Nick", -150, 280), ("Frag", 40, 60), ("Dead", 100, 60), ("Assi", 160, 60), ("KD", 220, 70)]
    headers = [label(f"Head{n}", "", (-305 + cx, 195), (w, 30), 16, color=GREY) for n, cx, w in heads]

    def action(name, x, sprite):
        return ui(name, rect((0.5, 0.5), (x, -220), (64, 64)), [img((0.2, 0.22, 0.28, 1), raycast=True),
                                                                {"type": "Button"}],
                  [ui("Img", rect((0.5, 0.5), (0, 0), (44, 44)), [img((1, 1, 1, 1), sprite)])])
    # 540 high around the middle of the screen: the result title above it stays clear.
    return ui("Score", rect((0.5, 0.5), (0, 720), (1240, 540)), [img(DARK)], [
        ui("Team0", rect((0.5, 0.5), (-90, 240), (150, 54)), [img(BLUE)], [
            ui("Emblem", rect((0.5, 0.5), (-50, 0), (44, 44)), [img((1, 1, 1, 1), "gui/team_icon_blue")]),
            label("Score", "0", (20, 0), (100, 50), 40, bold=True)]),
        ui("Team1", rect((0.5, 0.5), (90, 240), (150, 54)), [img(ORANGE)], [
            label("Score", "0", (0, 0), (140, 50), 40, bold=True)]),
        *headers,
        ui("Table", rect((0.5, 0.5), (0, 0), (1240, 500)), [], [
            ui("Score", rect((0.5, 0.5), (0, 0), (1240, 500)), [],
               [line_plate(i) for i in range(10)] + [score_line(i) for i in range(10)])]),
        action("AddFriend", -90, "gui/gameend/add_friend"),
        action("Appeal", 0, "gui/gameend/appeal"),
        action("Like", 90, "gui/gameend/like"),
    ])


def end_canvas():
    R = "Game_End"
    refs = {
        "goInfoScale": "InfoScale", "goInfo": "InfoScale/Info",
        "WinStateImg": "WinState/Img", "WinStateText": "WinState/Text",
        "goReward": "Reward", "rtReward": "Reward", "CurLevelText": "Reward/Level",
        "AllLevelInfo": "Reward/AllInfo", "CurLevelInfo": "Reward/LevelInfo",
        "sliderCurrent": "Reward/Current", "sliderAnimExp": "Reward/AnimExp",
        "titleTableName": "Reward/Title", "titleTableCoin": "Reward/RowCoin", "titleTableExp": "Reward/RowExp",
        "titleTableBase": "Reward/ColBase", "titleTablePrime": "Reward/ColPrime",
        "CoinBText": "Reward/CoinB", "ExpBText": "Reward/ExpB", "CoinBImg": "Reward/CoinBImg",
        "ExpBImg": "Reward/ExpBImg", "CoinPText": "Reward/CoinP", "ExpPText": "Reward/ExpP",
        "CoinPImg": "Reward/CoinPImg", "ExpPImg": "Reward/ExpPImg",
        "goScore": "Score", "rtScore": "Score", "score0ctimg": "Score/Team0/Emblem",
        "score0ct": "Score/Team0/Score", "score1tt": "Score/Team1/Score",
        "tGamePanNick": "Score/HeadNick", "tGamePanFrag": "Score/HeadFrag", "tGamePanAssi": "Score/HeadAssi",
        "tGamePanDead": "Score/HeadDead", "tGamePanKD": "Score/HeadKD",
        "goContinue": "Continue", "bContinue": "Continue", "tContinue": "Continue/Text",
        "goContinueExit": "ContinueExit", "bContinueExit": "ContinueExit", "tContinueExit": "ContinueExit/Text",
        "goBack": "Back", "bBack": "Back", "tBack": "Back/Text",
        "goPrime": "Reward/Prime", "bPrime": "Reward/Prime", "tPrime": "Reward/Prime/Text",
        "BAddFriendButton": "Score/AddFriend", "BAddFriendImg": "Score/AddFriend/Img",
        "BAppealButton": "Score/Appeal", "BAppealImg": "Score/Appeal/Img",
        "BLikeButton": "Score/Like", "BLikeImg": "Score/Like/Img",
    }
    comp = {"type": "UIGameEnd"}
    comp.update({k: f"{R}/{v}" for k, v in refs.items()})
    info = ui("InfoScale", rect((0.5, 0), (0, 120), (1280, 120), (0.5, 0)), [], [info_panel()])
    win = ui("WinState", rect((0.5, 1), (0, -50), (600, 70)), [], [
        ui("Img", rect((0.5, 0.5), (-230, 0), (56, 56)), [img((1, 1, 1, 0))]),
        label("Text", "", (20, 0), (480, 64), 48, color=(1, 1, 1, 1), bold=True)])
    return {"name": R, "layer": 5, "rect": rect((0.5, 0.5), (0, 0), (0, 0), stretch=True),
            "components": [{"type": "Canvas", "sortingOrder": 40},
                           {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720],
                            "matchWidthOrHeight": 1},
                           {"type": "GraphicRaycaster"}, comp],
            "children": [info, win, reward_panel(), score_table(),
                         button("Continue", (-130, 50), (220, 60), "", anchor=(1, 0)),
                         button("ContinueExit", (-130, 50), (220, 60), "", anchor=(1, 0), active=False),
                         button("Back", (130, 50), (220, 60), "", anchor=(0, 0), color=(0.3, 0.32, 0.38, 1))]}

# --- output ---------------------------------------------------------------------------------------


def patch_scene(scene):
    genlib.place_root(scene, score_canvas(), before="HUD")
    genlib.place_components(genlib.root(scene, "HUD"), ("HUDScore",), genlib.HUD_COMPONENTS)


def main():
    res = genlib.resources()
    genlib.draw_pictures(res, all_pictures())
    genlib.patch_start_scene(res, patch_scene)
    ui_dir = os.path.join(res, "prefabs", "ui")
    genlib.write_json(os.path.join(ui_dir, "Score_loading.json"), loading_bar())
    genlib.write_json(os.path.join(ui_dir, "gameend.json"), banner())
    genlib.write_json(os.path.join(ui_dir, "Game_End.json"), end_canvas())


if __name__ == "__main__":
    main()
