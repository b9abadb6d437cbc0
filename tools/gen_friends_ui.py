#!/usr/bin/env python3
"""Generates the friends screen's templates:

  prefabs/friends/Friends             the screen: header, return button, the four tab buttons, the
                                      incoming/outgoing switch, the sort-by-unread button, the
                                      waiting line, the search field and button, the list's scroll
                                      view with its grid and scrollbar, the selection overlay with
                                      its row, and the profile page with its chat and action panel
  prefabs/friends/friend_info_panel   one list row: avatar, name, id, presence, unread dot and the
                                      seven action buttons
  prefabs/friends/friends_chat_line   one chat line with the friend's and the player's bubbles
  gui/friends/dot                     the unread dot (white, tinted by the template)
  scene      scenes/start.json: the interface canvas CanvasUI, which the screen opens on, made a
             full-screen canvas that takes presses and lies over the preview's canvas

Standard library only. Usage: tools/gen_friends_ui.py [resources folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from genlib import circle  # noqa: E402
from gen_home_ui import BUTTON, CENTRE, LEFT, PANEL, RIGHT, image, label, node, rect, text  # noqa: E402
from gen_menu_textures import shape  # noqa: E402

CELL = (300, 120)
SPACING = (20, 20)
ORANGE = (1, 0.6, 0.1, 1)
GREEN = (0.2, 0.7, 0.3, 1)
RED = (0.75, 0.2, 0.2, 1)
BLUE = (0.16, 0.47, 0.66, 1)
TOP, BOTTOM, STRETCH = [0.5, 1], [0.5, 0], [[0, 0], [1, 1]]


def raw(colour=(1, 1, 1, 1), raycast=False, texture=None):
    c = {"type": "RawImage", "raycastTarget": raycast, "color": list(colour)}
    if texture:
        c["texture"] = texture
    return c


def fill(name, components=None, children=None, inset=(0, 0, 0, 0), active=True):
    """A child stretched over its parent, inset by (left, bottom, right, top)."""
    l, b, r, t = inset
    return node(name, {"anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": list(CENTRE),
                       "anchoredPosition": [(l - r) / 2, (b - t) / 2], "sizeDelta": [-(l + r), -(b + t)]},
                components, children, active)


def button(name, caption, pos, size, colour=BUTTON, amin=CENTRE, amax=CENTRE, pivot=CENTRE, font=18, active=True):
    return node(name, rect(amin, amax, pivot, pos, size), [image(colour=colour, raycast=True), {"type": "Button"}],
                [label("Text", caption, (0, 0), size, font)], active=active)


# ------------------------------------------------------------------------------------- the row


def row(root, name, size):
    """A list row named `name` whose references start at `root` (its path in its file)."""
    p = root + "/"
    tl = [0, 1]
    content = node("Content", rect(tl, [1, 1], TOP, (0, 0), (0, CELL[1])), None, [
        node("Avatar", rect(tl, tl, tl, (12, -16), (88, 88)), [raw(texture="gui/avatars/vorn_ava_0")]),
        node("Dot", rect(tl, tl, CENTRE, (94, -22), (18, 18)), [image("gui/friends/dot", colour=RED)], active=False),
        label("Name", "", (112, -18), (180, 32), 22, LEFT, amin=tl, amax=tl, pivot=tl),
        label("Id", "", (112, -52), (180, 26), 16, LEFT, colour=(0.75, 0.78, 0.84, 1), amin=tl, amax=tl, pivot=tl),
        label("Status", "", (112, -80), (180, 26), 16, LEFT, amin=tl, amax=tl, pivot=tl),
    ])
    bsize = (100, 44)
    buttons = [
        button("Profile", "PROFILE", (0, 45), bsize, BLUE, BOTTOM, BOTTOM, active=False),
        button("Yes", "ACCEPT", (-56, 45), bsize, GREEN, BOTTOM, BOTTOM, active=False),
        button("No", "DECLINE", (56, 45), bsize, RED, BOTTOM, BOTTOM, active=False),
        button("Unblock", "UNBLOCK", (0, 45), bsize, GREEN, BOTTOM, BOTTOM, active=False),
        button("Invite", "INVITE", (0, 45), bsize, GREEN, BOTTOM, BOTTOM, active=False),
        button("Block", "BLOCK", (0, 45), bsize, RED, BOTTOM, BOTTOM, active=False),
        button("Connect", "JOIN", (56, 45), bsize, ORANGE, BOTTOM, BOTTOM, active=False),
    ]
    comp = {"type": "UIFriendsListItem", "_content": p + "Content", "_avatar": p + "Content/Avatar",
            "_nikname": p + "Content/Name", "_id": p + "Content/Id", "_status": p + "Content/Status",
            "_mainButton": root, "_itemButtonProfile": p + "Profile", "_itemButtonYes": p + "Yes",
            "_itemButtonNoFriendship": p + "No", "_itemButtonNoBlock": p + "Unblock", "_itemButtonInvite": p + "Invite",
            "_itemButtonBlock": p + "Block", "_itemButtonConnect": p + "Connect", "_dot": p + "Content/Dot"}
    return node(name, rect(tl, tl, TOP, (CELL[0] / 2, 0), size),
                [image(colour=(0.11, 0.14, 0.19, 0.95), raycast=True), {"type": "Button"}, comp], [content] + buttons)


# ------------------------------------------------------------------------------------- the chat line


def chat_line():
    r = "friends_chat_line"

    def bubble(name, colour, corner, x):
        return node(name, rect(corner, corner, corner, (x, 0), (400, 40)),
                    [image(colour=colour),
                     {"type": "HorizontalLayoutGroup", "padding": [8, 8, 4, 4], "childControlWidth": True,
                      "childControlHeight": True, "childForceExpandWidth": True, "childForceExpandHeight": True},
                     {"type": "ContentSizeFitter"}],
                    [node("Text", rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0)),
                          [text("", 17, 0, (1, 1, 1, 1))])], active=False)

    return node(r, rect([0, 1], [1, 1], TOP, (0, 0), (0, 40)), [
        {"type": "LayoutElement", "minHeight": 40},
        {"type": "UIFriendsChatLine", "_outMessageText": f"{r}/Out/Text", "_inMessageText": f"{r}/In/Text",
         "_layoutElement": r, "_outMessageRectTr": f"{r}/Out", "_inMessageRectTr": f"{r}/In",
         "_outContentSizeFitter": f"{r}/Out", "_inContentSizeFitter": f"{r}/In"}],
        [bubble("In", (0.2, 0.24, 0.32, 1), [0, 1], 10), bubble("Out", (0.13, 0.42, 0.6, 1), [1, 1], -10)])


# ------------------------------------------------------------------------------------- the screen


def profile(root):
    p = root + "/Profile/"
    tl = [0, 1]
    stats = []
    for i, (key, caption) in enumerate([("kills", "KILLS"), ("deaths", "DEATHS"), ("headshots", "HEADSHOTS"),
                                         ("killrate", "K/D"), ("helps", "ASSISTS")]):
        stats.append(label(key + "Label", caption, (20, -330 - 28 * i), (150, 26), 16, LEFT,
                           colour=(0.7, 0.72, 0.78, 1), amin=tl, amax=tl, pivot=tl))
        stats.append(label(key + "Value", "", (180, -330 - 28 * i), (140, 26), 16, RIGHT, amin=tl, amax=tl, pivot=tl))
    actions = node("Actions", rect(tl, tl, tl, (20, -240), (60, 48)),
                   [image(colour=BUTTON, raycast=True),
                    {"type": "UITogglePanel", "_sourceImage": p + "Main/Actions", "_activeColor": [0.95, 0.6, 0.1, 1],
                     "_inactiveColor": list(BUTTON), "_content": p + "Main/Actions/Content", "_active": False}],
                   [label("Text", "...", (0, 4), (60, 48), 26),
                    node("Content", rect(tl, tl, tl, (70, 0), (240, 48)), None, [
                        button("Connect", "JOIN", (0, 0), (76, 48), ORANGE, tl, tl, tl, 16),
                        button("Delete", "DELETE", (82, 0), (76, 48), RED, tl, tl, tl, 16),
                        button("Block", "BLOCK", (164, 0), (76, 48), RED, tl, tl, tl, 16)], active=False)])
    side = node("Side", rect([0, 0], [0, 1], tl, (0, 0), (340, 0)), [image(colour=PANEL)], [
        node("Avatar", rect(tl, tl, tl, (20, -20), (140, 140)), [raw(texture="gui/avatars/vorn_ava_0")]),
        label("Name", "", (20, -170), (300, 34), 26, LEFT, amin=tl, amax=tl, pivot=tl),
        label("Id", "", (20, -206), (300, 26), 18, LEFT, colour=(0.75, 0.78, 0.84, 1), amin=tl, amax=tl, pivot=tl),
        label("LevelCaption", "LEVEL", (180, -30), (140, 26), 16, LEFT, amin=tl, amax=tl, pivot=tl),
        label("Level", "", (180, -58), (140, 44), 36, LEFT, colour=ORANGE, amin=tl, amax=tl, pivot=tl),
        label("Status", "", (180, -110), (140, 26), 18, LEFT, amin=tl, amax=tl, pivot=tl),
        node("LevelProgress", rect(tl, tl, tl, (180, -140), (140, 8)), [image(colour=(1, 1, 1, 0.2)),
                                                                        {"type": "Slider"}]),
    ] + stats)
    chat = node("Chat", rect([0, 0], [1, 1], CENTRE, (180, 0), (-360, 0)), [image(colour=(0, 0, 0, 0.35))], [
        node("View", rect([0, 0], [1, 1], CENTRE, (0, 36), (0, -72)),
             [image(colour=(0, 0, 0, 0), raycast=True),
              {"type": "ScrollRect", "content": p + "Main/Chat/View/Messages", "horizontal": False, "vertical": True,
               "movementType": 2},
              {"type": "RectMask2D"}],
             [node("Messages", rect(tl, [1, 1], TOP, (0, 0), (0, 0)),
                   [{"type": "VerticalLayoutGroup", "spacing": 8, "padding": [0, 0, 10, 10], "childControlWidth": True,
                     "childControlHeight": True, "childForceExpandWidth": True, "childForceExpandHeight": False},
                    {"type": "ContentSizeFitter", "verticalFit": 2}])]),
        node("Input", rect([0, 0], [1, 0], [0, 0], (0, 0), (-130, 60)),
             [image(colour=(0.12, 0.15, 0.2, 1), raycast=True),
              {"type": "InputField", "textComponent": p + "Main/Chat/Input/Text",
               "placeholder": p + "Main/Chat/Input/Placeholder"}],
             [fill("Placeholder", [text("", 18, 3, (0.6, 0.62, 0.68, 1))], inset=(14, 0, 14, 0)),
              fill("Text", [text("", 18, 3)], inset=(14, 0, 14, 0))]),
        button("Send", "SEND", (0, 0), (120, 60), GREEN, [1, 0], [1, 0], [1, 0], 20),
    ])
    main = fill("Main", None, [side, chat, actions])
    wait = fill("Wait", [image(colour=PANEL)], [label("Text", "", (0, 0), (600, 60), 24)], active=False)
    comp = {"type": "UIFriendsProfile", "_profileMain": p + "Main", "_profileWait": p + "Wait",
            "_avatar": p + "Main/Side/Avatar", "_nikname": p + "Main/Side/Name", "_id": p + "Main/Side/Id",
            "_level": p + "Main/Side/Level", "_status": p + "Main/Side/Status",
            "_levelProgress": p + "Main/Side/LevelProgress", "_actionButtonsToggle": p + "Main/Actions",
            "_connectButton": p + "Main/Actions/Content/Connect", "_deleteButton": p + "Main/Actions/Content/Delete",
            "_blockButton": p + "Main/Actions/Content/Block", "_chatRt": p + "Main/Chat",
            "_messagesList": p + "Main/Chat/View/Messages", "_messageInput": p + "Main/Chat/Input",
            "_sendButton": p + "Main/Chat/Send"}
    for key in ("kills", "deaths", "headshots", "killrate", "helps"):
        comp[f"_{key}Label"] = f"{p}Main/Side/{key}Label"
        comp[f"_{key}Value"] = f"{p}Main/Side/{key}Value"
    return fill("Profile", [comp], [main, wait], inset=(40, 30, 260, 110), active=False)


def friends():
    r = "Friends"
    p = r + "/"
    tl, tr = [0, 1], [1, 1]
    tabs = [("TabFriends", "FRIENDS"), ("TabRequests", "REQUESTS"), ("TabSearch", "SEARCH"), ("TabBlock", "BLOCKED")]
    tab_nodes = [button(n, c, (-20, -110 - 84 * i), (200, 70), BUTTON, tr, tr, tr, 20) for i, (n, c) in enumerate(tabs)]
    grid = node("Content", rect(tl, [1, 1], TOP, (0, 0), (0, 0)),
                [{"type": "GridLayoutGroup", "cellSize": list(CELL), "spacing": list(SPACING),
                  "padding": [0, 0, 0, 0]},
                 {"type": "ContentSizeFitter", "verticalFit": 2}])
    lst = fill("List", [image(colour=(0, 0, 0, 0.25), raycast=True),
                        {"type": "ScrollRect", "content": p + "List/Content", "horizontal": False, "vertical": True,
                         "movementType": 2, "verticalScrollbar": p + "List/Scrollbar"},
                        {"type": "RectMask2D"}], [grid], inset=(40, 30, 260, 170), active=False)
    # Inside the list, so that it goes with it.
    lst["children"].append(
        node("Scrollbar", rect([1, 0], [1, 1], [1, 0.5], (0, 0), (12, 0)),
             [image(colour=(1, 1, 1, 0.08), raycast=True),
              {"type": "Scrollbar", "direction": 2, "value": 1, "handleRect": p + "List/Scrollbar/Handle"}],
             [node("Handle", rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0)), [image(colour=(1, 1, 1, 0.35))])]))
    switch = node("Switch", rect(tl, tl, tl, (40, -100), (440, 56)), None, [
        button("Incoming", "", (0, 0), (210, 56), BUTTON, tl, tl, tl, 18),
        button("Outgoing", "", (230, 0), (210, 56), BUTTON, tl, tl, tl, 18)], active=False)
    search = node("Search", rect(tl, tl, tl, (40, -100), (940, 56)),
                  [image(colour=(0.12, 0.15, 0.2, 1), raycast=True),
                   {"type": "InputField", "contentType": 2, "characterLimit": 11, "textComponent": p + "Search/Text",
                    "placeholder": p + "Search/Placeholder"},
                   {"type": "LayoutElement", "minWidth": 940}],
                  [fill("Placeholder", [text("", 20, 3, (0.6, 0.62, 0.68, 1))], inset=(14, 0, 14, 0)),
                   fill("Text", [text("", 20, 3)], inset=(14, 0, 14, 0))], active=False)
    search_button = button("SearchButton", "FIND", (0, 0), (120, 56), GREEN, tr, tr, tr, 20)
    search["children"].append(node("ButtonHolder", rect([1, 0.5], [1, 0.5], [0, 0.5], (10, 0), (120, 56)), None,
                                   [search_button]))
    waiting = node("Waiting", rect(tl, [1, 1], tl, (40, -170), (-320, 50)), None,
                   [label("Text", "", (0, 0), (900, 50), 22, LEFT, amin=[0, 0.5], amax=[0, 0.5], pivot=[0, 0.5])])
    sort = button("SortUnread", "UNREAD FIRST", (-280, -100), (200, 56), BUTTON, tr, tr, tr, 18, active=False)
    overlay_row = row(p + "Selected/Row", "Row", (CELL[0], CELL[1] * 2 + SPACING[1]))
    overlay_row["rect"] = rect(tl, [1, 1], TOP, (0, 0), (0, CELL[1] * 2 + SPACING[1]))
    overlay = node("Selected", rect(tl, tl, TOP, (0, 0), (CELL[0], CELL[1] * 2 + SPACING[1])),
                   [image(colour=(0.95, 0.6, 0.1, 0.9))], [
                       node("Inner", rect(STRETCH[0], STRETCH[1], CENTRE, (0, 0), (-4, -4)),
                            [image(colour=(0.11, 0.14, 0.19, 1))]), overlay_row], active=False)
    back = node("Back", rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0)),
                [image(colour=(0.04, 0.05, 0.08, 0.92), raycast=True), {"type": "Button"}])
    header = label("Header", "", (110, -24), (800, 56), 32, LEFT, amin=tl, amax=tl, pivot=tl)
    ret = button("Return", "<", (20, -20), (72, 64), BUTTON, tl, tl, tl, 30)
    comp = {"type": "UIFriends", "_header": p + "Header", "_returnButton": p + "Return",
            "_deselectItemsButtons": [p + "Back"],
            "_rightButtons": [p + n for n, _ in tabs], "_rightButtonsImages": [p + n for n, _ in tabs],
            "_searchButton": p + "Search/ButtonHolder/SearchButton", "_sortByUnreadMessagesButton": p + "SortUnread",
            "_waitingMessageGO": p + "Waiting", "_waitingMessage": p + "Waiting/Text", "_searchInputGO": p + "Search",
            "_friendsListGO": p + "List", "_friendsListContent": p + "List/Content", "_scrollbar": p + "List/Scrollbar",
            "_friendsTabsButtonsPanel": p + "Switch", "_incomingFriendshipButton": p + "Switch/Incoming",
            "_outgouingFriendshipButton": p + "Switch/Outgoing", "_selectedItemPanel": p + "Selected",
            "_selectedItemRect": p + "Selected", "_selectedItemInfo": p + "Selected/Row", "_profileGO": p + "Profile",
            "_profile": p + "Profile"}
    return node(r, rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0)),
                [{"type": "Canvas", "overrideSorting": True, "sortingOrder": 20}, {"type": "GraphicRaycaster"}, comp],
                [back, header, ret] + tab_nodes + [switch, search, sort, waiting, lst, overlay,
                                                  profile(r)])


def patch_scene(scene):
    canvas = genlib.root(scene, "CanvasUI")
    canvas["rect"] = rect([0, 0], [1, 1], CENTRE, (0, 0), (0, 0))
    canvas["components"] = [{"type": "Canvas", "sortingOrder": 20},
                            {"type": "CanvasScaler", "uiScaleMode": 1, "referenceResolution": [1280, 720],
                             "matchWidthOrHeight": 1},
                            {"type": "GraphicRaycaster"}]


def main():
    res = genlib.resources()
    genlib.draw_pictures(res, {"gui/friends/dot": (32, 32, shape(32, circle(0.5, 0.5, 0.45), (255, 255, 255, 255)))})
    folder = os.path.join(res, "prefabs", "friends")
    genlib.write_json(os.path.join(folder, "Friends.json"), friends())
    genlib.write_json(os.path.join(folder, "friend_info_panel.json"),
                      row("friend_info_panel", "friend_info_panel", CELL))
    genlib.write_json(os.path.join(folder, "friends_chat_line.json"), chat_line())
    genlib.patch_start_scene(res, patch_scene)


if __name__ == "__main__":
    main()
