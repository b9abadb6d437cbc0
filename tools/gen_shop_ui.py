#!/usr/bin/env python3
"""Generates the shop's content, the money page's and the event badge's:

  scene      scenes/start.json: CanvasMenu/Shop (the tab column m_shop, m_trade, m_money with their
             underlines and icons over the bar m_back, the horizontal scroll view "Back" with its
             strip "panel", the work-in-progress label "wip" and the coin totals "Money" with
             Hard and Soft), the tab marker CanvasMenu/Menu/Shop/ActiveLine, and the GUIShop and
             GUIDevEventsDate components on the GUI root
  templates  prefabs/shop/shop_prime                  the prime tile
             prefabs/shop/shop_bundle0 .. 3           the bundle tiles
             prefabs/shop/shop_group                  a titled group of case tiles (UIShopGroup)
             prefabs/shop/shop_case_NAME              one case tile per case kind the shop shows
             prefabs/shop/shop_primepromo             the prime promotion panel on the preview canvas
             prefabs/shop/shop_money                  the money page: label and three offers with arrows
             prefabs/shop/info_money                  the money page's coin totals
             prefabs/ui/MenuBack                      a back button
             prefabs/reward/bage_reward_0             the event badge: name, time left, week slider, case
  pictures   gui/prime_icon, gui/bundle0_icon .. 3    the prime crown and the bundle crates
             icons/coin_hard, icons/coin_soft         the two currencies

The scene's other objects are left as they are; the nodes above are replaced on every run, so the
output is the same each time. Standard library only. Usage: tools/gen_shop_ui.py [resources folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from genlib import box, circle, ring, union  # noqa: E402
from gen_home_ui import CENTRE, LEFT, PANEL, image, label, node, rect, text, underline_tab  # noqa: E402
from gen_inventory_ui import layered  # noqa: E402
from gen_menu_textures import triangle  # noqa: E402

ROOT = "CanvasMenu/Shop"
TOP_LEFT = [0, 1]
ORANGE = (1, 0.6, 0.1, 1)
GOLD = (1, 0.82, 0.3, 1)
TILE_H = 540
# The case kinds the catalogue shows, by short name, with the colour of their tile.
CASES = ["simple", "elite", "fragile", "future", "newyear", "christmas", "summer", "pumpkin", "halloween",
         "military", "holiday", "santa", "scary"]


def button_box(colour=(0.16, 0.2, 0.27, 1)):
    return [image(colour=colour, raycast=True), {"type": "Button"}]


def fit(w, h):
    return {"type": "LayoutElement", "preferredWidth": w, "preferredHeight": h}


def raw(texture=None):
    c = {"type": "RawImage", "raycastTarget": False, "color": [1, 1, 1, 1]}
    if texture:
        c["texture"] = texture
    return c


# ------------------------------------------------------------------------------------ the scene


def tab(i, name, caption, with_icon):
    kids = [label("Text", caption, (0, -30), (100, 40), 18),
            node(name + "ActiveLine", rect([1, 0], [1, 1], [1, 0.5], (0, 0), (4, 0)), [image(colour=ORANGE)],
                 active=False)]
    if with_icon:
        sprite = "icons/coin_hard" if name == "m_money" else "gui/menu/tab_shop"
        kids.append(node("icon", rect(CENTRE, CENTRE, CENTRE, (0, 30), (56, 56)), [image(sprite)]))
    return node(name, rect(TOP_LEFT, TOP_LEFT, TOP_LEFT, (10, -90 - 220 * i), (100, 200)),
                [image(colour=(0, 0, 0, 0.39215687), raycast=True), {"type": "Button"}], kids)


def coin_row(name, sprite, x):
    return node(name, rect([1, 1], [1, 1], [1, 1], (x, -20), (160, 48)), [image(colour=(0, 0, 0, 0.35))], [
        node("Icon", rect([0, 0.5], [0, 0.5], [0, 0.5], (8, 0), (36, 36)), [image(sprite)]),
        label("Text", "0", (20, 0), (100, 48), 22, LEFT, GOLD if name == "Hard" else (0.85, 0.9, 1, 1))])


def shop_root():
    panel = node("panel", rect([0, 0], [0, 1], [0, 0.5], (0, 0), (0, 0)), [])
    back = node("Back", rect([0, 0], [1, 1], CENTRE, (60, -45), (-140, -110)),
                [image(colour=(0, 0, 0, 0.25), raycast=True),
                 {"type": "ScrollRect", "content": f"{ROOT}/Back/panel", "horizontal": True, "vertical": False,
                  "movementType": 1, "inertia": True, "decelerationRate": 0.135},
                 {"type": "RectMask2D"}], [panel])
    wip = node("wip", rect(CENTRE, CENTRE, CENTRE, (60, -36), (700, 60)), None,
               [label("Text", "", (0, 0), (700, 60), 24, colour=(0.8, 0.82, 0.86, 1))], active=False)
    money = node("Money", rect([1, 1], [1, 1], [1, 1], (-10, 0), (360, 80)), None,
                 [coin_row("Hard", "icons/coin_hard", -190), coin_row("Soft", "icons/coin_soft", -10)])
    bar = node("m_back", rect(TOP_LEFT, TOP_LEFT, TOP_LEFT, (10, -90), (100, 660)), [image(colour=(0, 0, 0, 0.3))])
    return node("Shop", rect([0, 0], [1, 1], CENTRE, (72, 0), (-144, 0)), None,
                [bar, tab(0, "m_shop", "SHOP", False), tab(1, "m_trade", "TRADE", True),
                 tab(2, "m_money", "COINS", True), back, wip, money], active=False)


def patch_scene(scene):
    gui = genlib.root(scene, "GUI")
    comps = [c for c in gui.get("components", []) if c.get("type") not in ("GUIShop", "GUIDevEventsDate")]
    at = next((i + 1 for i, c in enumerate(comps) if c.get("type") == "GUIInv"), len(comps))
    comps[at:at] = [{"type": "GUIShop"}, {"type": "GUIDevEventsDate"}]
    gui["components"] = comps
    kids = genlib.root(scene, "CanvasMenu")["children"]
    kids[:] = [c for c in kids if c["name"] != "Shop"]
    # Before the tab column, so that the tabs stay on top.
    at = next(i for i, c in enumerate(kids) if c["name"] == "Menu")
    kids.insert(at, shop_root())
    underline_tab(kids, "Shop")


# -------------------------------------------------------------------------------- the templates


def price(cost, coin):
    return node("Price", rect([0.5, 0], [0.5, 0], [0.5, 0], (0, 86), (200, 36)), None, [
        node("Icon", rect([0, 0.5], [0, 0.5], [0, 0.5], (20, 0), (30, 30)), [image(coin)]),
        label("Text", cost, (18, 0), (140, 36), 22, LEFT, GOLD)])


def buy_button(caption, colour=(0.2, 0.62, 0.3, 1)):
    return node("Buy", rect([0.5, 0], [0.5, 0], [0.5, 0], (0, 20), (220, 52)), [image(colour=colour)],
                [label("Text", caption, (0, 0), (220, 52), 22)])


def header(caption):
    return node("Header", rect([0, 1], [1, 1], [0.5, 1], (0, 0), (0, 56)), [image(colour=(0, 0, 0, 0.35))],
                [label("Text", caption, (0, 0), (260, 56), 22)])


def prime_tile():
    return node("shop_prime", rect(CENTRE, CENTRE, CENTRE, (0, 0), (300, TILE_H)),
                [image(colour=(0.28, 0.2, 0.05, 0.95), raycast=True), {"type": "Button"}, fit(300, TILE_H)], [
                    header("PREMIUM"),
                    node("icon", rect(CENTRE, CENTRE, CENTRE, (0, 110), (150, 150)), [image("gui/prime_icon")]),
                    node("Attach", rect(CENTRE, CENTRE, CENTRE, (0, -10), (270, 30)), None,
                         [label("Text", "", (0, 0), (270, 30), 17)]),
                    node("PlayerSkins", rect(CENTRE, CENTRE, CENTRE, (0, -45), (270, 30)), None,
                         [label("Text", "", (0, 0), (270, 30), 17)]),
                    label("HintText", "", (0, -90), (270, 40), 15, colour=(0.9, 0.8, 0.55, 1)),
                    price("500", "icons/coin_hard"),
                    buy_button("MORE", (0.85, 0.55, 0.1, 1)),
                ])


BUNDLES = [("50", "icons/coin_hard", (0.1, 0.22, 0.32)), ("25", "icons/coin_hard", (0.12, 0.26, 0.16)),
           ("300", "icons/coin_hard", (0.3, 0.12, 0.12)), ("10000", "icons/coin_soft", (0.2, 0.14, 0.3))]


def bundle_tile(b):
    cost, coin, c = BUNDLES[b]
    return node(f"shop_bundle{b}", rect(CENTRE, CENTRE, CENTRE, (0, 0), (250, TILE_H)),
                [image(colour=c + (0.95,), raycast=True), {"type": "Button"}, fit(250, TILE_H)], [
                    header(f"BUNDLE {b}"),
                    node("icon", rect(CENTRE, CENTRE, CENTRE, (0, 100), (170, 170)), [image(f"gui/bundle{b}_icon")]),
                    node("PlayerSkins", rect(CENTRE, CENTRE, CENTRE, (0, -30), (230, 30)), None,
                         [label("Text", "", (0, 0), (230, 30), 16)]),
                    price(cost, coin),
                    buy_button("GET"),
                ])


def group_template():
    root = "shop_group"
    return node(root, rect(CENTRE, CENTRE, CENTRE, (0, 0), (420, TILE_H)),
                [{"type": "VerticalLayoutGroup", "spacing": 8, "childControlWidth": True, "childControlHeight": True,
                  "childForceExpandWidth": True, "childForceExpandHeight": False},
                 {"type": "UIShopGroup", "titleImage": f"{root}/Title", "titleText": f"{root}/Title/Text",
                  "gridItems": f"{root}/grid", "bigsItems": f"{root}/bigs"}], [
                    node("Title", rect(CENTRE, CENTRE, CENTRE, (0, 0), (400, 40)),
                         [image(colour=(0, 0, 0, 0.39)), fit(-1, 40)],
                         [node("Text", rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0)), [text("", 20)])]),
                    node("grid", rect(CENTRE, CENTRE, CENTRE, (0, 0), (400, 490)),
                         [{"type": "GridLayoutGroup", "cellSize": [200, 241], "spacing": [8, 8],
                           "constraint": 2, "constraintCount": 2}]),
                    node("bigs", rect(CENTRE, CENTRE, CENTRE, (0, 0), (0, 0)), [fit(0, 0)], active=False),
                ])


def case_colour(n):
    import colorsys
    r, g, b = colorsys.hsv_to_rgb((n * 0.071 + 0.05) % 1.0, 0.45, 0.32)
    return (round(r, 3), round(g, 3), round(b, 3), 0.95)


def case_tile(n, name):
    cost, coin = ("2500", "icons/coin_soft") if name in SOFT_CASES else ("25", "icons/coin_hard")
    return node("shop_case_" + name, rect(CENTRE, CENTRE, CENTRE, (0, 0), (200, 241)),
                [image(colour=case_colour(n), raycast=True), {"type": "Button"}], [
                    node("Header", rect([0, 1], [1, 1], [0.5, 1], (0, 0), (0, 36)), [image(colour=(0, 0, 0, 0.35))],
                         [label("Text", name.upper(), (0, 0), (196, 36), 15)]),
                    node("icon", rect(CENTRE, CENTRE, CENTRE, (0, 8), (130, 130)), [image(f"icons/case_{name}")]),
                    node("Price", rect([0.5, 0], [0.5, 0], [0.5, 0], (0, 8), (160, 30)), None, [
                        node("Icon", rect([0, 0.5], [0, 0.5], [0, 0.5], (16, 0), (26, 26)), [image(coin)]),
                        label("Text", cost, (14, 0), (110, 30), 19, LEFT, GOLD)]),
                ])


SOFT_CASES = {"simple", "fragile", "newyear", "summer", "pumpkin", "holiday"}


def promo():
    root = "shop_primepromo"
    info = [
        node("X2", rect(TOP_LEFT, TOP_LEFT, TOP_LEFT, (20, -20), (380, 70)), [image(colour=(0, 0, 0, 0.35))], [
            label("Header", "", (0, 14), (360, 30), 20, colour=GOLD), label("Desc", "", (0, -16), (360, 30), 15)]),
        node("Attach", rect(TOP_LEFT, TOP_LEFT, TOP_LEFT, (20, -100), (380, 70)), [image(colour=(0, 0, 0, 0.35))], [
            label("Header", "", (0, 14), (360, 30), 20, colour=GOLD), label("Hint", "", (0, -16), (360, 30), 15)]),
        node("BattleCoint", rect(TOP_LEFT, TOP_LEFT, TOP_LEFT, (20, -180), (380, 50)), [image(colour=(0, 0, 0, 0.35))],
             [label("Header", "", (0, 0), (360, 40), 20)]),
        label("HintText", "", (0, -40), (380, 40), 15, colour=(0.9, 0.8, 0.55, 1)),
        node("Buy", rect([0.5, 0], [0.5, 0], [0.5, 0], (0, 20), (260, 60)), button_box((0.85, 0.55, 0.1, 1)), [
            node("cost", rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0)), None, [
                label("Purchase", "", (-20, 0), (160, 60), 24),
                node("icon", rect([1, 0.5], [1, 0.5], [1, 0.5], (-14, 0), (36, 36)), [image("icons/coin_hard")])])]),
    ]
    return node(root, rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0)), None, [
        node("Header", rect(TOP_LEFT, TOP_LEFT, TOP_LEFT, (40, -30), (420, 60)), None,
             [label("Text", "", (0, 0), (420, 60), 34, LEFT, GOLD)]),
        node("PlayerSkins", rect([0, 0], [0, 0], [0, 0], (40, 40), (420, 50)), [image(colour=(0, 0, 0, 0.35))],
             [node("Info", rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0)), None, [label("Text", "", (0, 0), (400, 50), 17)])]),
        node("InfoPanel", rect([1, 0.5], [1, 0.5], [1, 0.5], (-40, 0), (420, 420)), [image(colour=PANEL)], info),
    ])


def money_page():
    offers = []
    for k, (hard, soft) in enumerate(((1, 100), (10, 1000), (50, 5000))):
        arrows = [node(f"a{j}", rect(CENTRE, CENTRE, CENTRE, (0, 18 - 18 * j), (40, 20)), [image("gui/inventory/arrow")])
                  for j in range(3)]
        offers.append(node(f"Item{k}", rect(CENTRE, CENTRE, CENTRE, (-300 + 300 * k, 0), (260, 340)),
                           button_box((0.14, 0.18, 0.25, 0.95)), [
                               node("hard", rect(CENTRE, CENTRE, CENTRE, (0, 110), (200, 60)), None, [
                                   node("Icon", rect(CENTRE, CENTRE, CENTRE, (-50, 0), (48, 48)),
                                        [image("icons/coin_hard")]),
                                   label("Text", str(hard), (30, 0), (100, 60), 30, LEFT, GOLD)]),
                               node("arrows", rect(CENTRE, CENTRE, CENTRE, (0, 20), (60, 80)), None, arrows),
                               node("soft", rect(CENTRE, CENTRE, CENTRE, (0, -70), (220, 60)), None, [
                                   node("Icon", rect(CENTRE, CENTRE, CENTRE, (-70, 0), (48, 48)),
                                        [image("icons/coin_soft")]),
                                   label("Text", str(soft), (30, 0), (140, 60), 30, LEFT, (0.85, 0.9, 1, 1))]),
                           ]))
    return node("shop_money", rect(CENTRE, CENTRE, CENTRE, (0, 0), (960, 480)), [image(colour=PANEL)], [
        label("ConText", "", (0, 200), (900, 50), 28),
        node("Convert", rect(CENTRE, CENTRE, CENTRE, (0, -30), (920, 360)), None, offers)])


def info_money():
    return node("info_money", rect([1, 1], [1, 1], [1, 1], (-110, 0), (360, 80)), None,
                [coin_row("Hard", "icons/coin_hard", -190), coin_row("Soft", "icons/coin_soft", -10)])


def menu_back():
    return node("MenuBack", rect(TOP_LEFT, TOP_LEFT, TOP_LEFT, (170, -20), (160, 52)), button_box(),
                [label("Text", "BACK", (0, 0), (160, 52), 22)])


def badge():
    return node("bage_reward_0", rect(TOP_LEFT, TOP_LEFT, TOP_LEFT, (40, -440), (300, 100)),
                [image(colour=(0.35, 0.12, 0.05, 0.92), raycast=True), {"type": "Button"}], [
                    node("Case", rect([0, 0.5], [0, 0.5], [0, 0.5], (6, 0), (88, 88)), [raw()]),
                    label("TextName", "", (50, 28), (190, 30), 20, LEFT, GOLD),
                    label("TextEnd", "", (50, 0), (190, 26), 16, LEFT),
                    node("SliderProgress", rect(CENTRE, CENTRE, CENTRE, (50, -30), (190, 12)),
                         [image(colour=(0, 0, 0, 0.5)),
                          {"type": "Slider", "minValue": 0, "maxValue": 7, "wholeNumbers": True, "interactable": False,
                           "fillRect": "bage_reward_0/SliderProgress/Fill"}],
                         [node("Fill", rect([0, 0], [0, 1], [0, 0.5], (0, 0), (0, 0)), [image(colour=ORANGE)])]),
                ])


# ------------------------------------------------------------------------------------- pictures


def crown():
    gold, dark = (250, 200, 70), (190, 130, 30)
    spikes = union(triangle((0.12, 0.72), (0.12, 0.3), (0.35, 0.55)), triangle((0.35, 0.6), (0.5, 0.2), (0.65, 0.6)),
                   triangle((0.88, 0.72), (0.88, 0.3), (0.65, 0.55)))
    return 128, 128, layered(128, [(union(spikes, box(0.12, 0.55, 0.88, 0.8)), gold), (box(0.12, 0.74, 0.88, 0.8), dark),
                                   (circle(0.5, 0.66, 0.06), (220, 60, 60))])


def bundle(b):
    colours = [(90, 160, 220), (110, 190, 110), (220, 90, 80), (170, 120, 220)]
    c = colours[b]
    dark = tuple(v // 2 for v in c)
    return 128, 128, layered(128, [(box(0.14, 0.34, 0.86, 0.86), c), (box(0.1, 0.26, 0.9, 0.4), dark),
                                   (box(0.45, 0.26, 0.55, 0.86), (240, 220, 130)),
                                   (circle(0.5, 0.26, 0.08), (240, 220, 130))])


def coin(c, mark):
    dark = tuple(v * 3 // 5 for v in c)
    return 64, 64, layered(64, [(circle(0.5, 0.5, 0.46), dark), (circle(0.5, 0.5, 0.38), c), (mark, dark)])


def pictures(res):
    pics = {
        "gui/prime_icon": crown(),
        "icons/coin_hard": coin((255, 200, 60), union(box(0.44, 0.28, 0.56, 0.72), box(0.36, 0.28, 0.64, 0.36))),
        "icons/coin_soft": coin((200, 215, 235), ring(0.5, 0.5, 0.14, 0.22)),
    }
    for b in range(4):
        pics[f"gui/bundle{b}_icon"] = bundle(b)
    genlib.draw_pictures(res, pics)


def main():
    res = genlib.resources()
    pictures(res)
    shop = os.path.join(res, "prefabs", "shop")
    trees = [("shop_prime", prime_tile()), ("shop_group", group_template()), ("shop_primepromo", promo()),
             ("shop_money", money_page()), ("info_money", info_money())]
    trees += [(f"shop_bundle{b}", bundle_tile(b)) for b in range(4)]
    trees += [("shop_case_" + name, case_tile(n, name)) for n, name in enumerate(CASES)]
    for name, tree in trees:
        genlib.write_json(os.path.join(shop, name + ".json"), tree)
    genlib.write_json(os.path.join(res, "prefabs", "ui", "MenuBack.json"), menu_back())
    genlib.write_json(os.path.join(res, "prefabs", "reward", "bage_reward_0.json"), badge())
    genlib.patch_start_scene(res, patch_scene)


if __name__ == "__main__":
    main()
