#!/usr/bin/env python3
"""Writes the killed-by card and the gun-game ladder panel, their pictures and sounds.

  resources/prefabs/ui/Badge.json         the killed-by card: "Header/Text", "Main/Icon" (avatar),
                                          "Main/Playername", "Main/Playerid", "Weapon" (picture),
                                          "Stats/Weaponname", and the two duels of numbers
                                          "Stats/Death/..." and "Stats/Damage/..." (Score0/Text0 yours,
                                          Score1/Text1 the enemy's)
  resources/prefabs/hudui/GunGameUI.json  the ladder panel: "Curr", "Next", "After" (weapon icons),
                                          "Frag" (the flash of a kill that counts), "Progress" with
                                          "Slider" (the bar, 380 x 26 when full, growing rightwards)
                                          and "Num" (level/count)
  resources/icons/icon_star.png           the star past the ladder's last weapon
  resources/gui/hud/gg_frag.png           the frag flash: a soft orange glow ring
  resources/gui/hud/badge_stat.png        the backing of a duel of numbers
  resources/sounds/gg_up.wav              level up: a rising three-note chime
  resources/sounds/gg_frag.wav            a kill towards the next weapon: a short bright blip

It also puts the HUDBadge component on the "HUD" root of resources/scenes/start.json, leaving the
root's other components as they are.

Standard library only; the output is the same on every run.
Usage: tools/gen_ladder.py [resources folder]
"""

import math
import os
import struct
import sys
import wave

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from gen_hud import circle, edge, image, rect, text, ui  # noqa: E402

CENTRE = (0.5, 0.5)
GOLD = (1, 0.82, 0.25, 1)
GREY = (0.7, 0.72, 0.76, 1)

# --- pictures -------------------------------------------------------------------------------------


def star(size=128):
    c = size / 2
    outer, inner = size * 0.46, size * 0.2
    pts = []
    for i in range(10):
        r = outer if i % 2 == 0 else inner
        a = math.pi / 2 + i * math.pi / 5
        pts.append((c + r * math.cos(a), c - r * math.sin(a)))

    def inside(x, y):
        n, hit = len(pts), False
        for i in range(n):
            (x0, y0), (x1, y1) = pts[i], pts[(i + 1) % n]
            if (y0 > y) != (y1 > y) and x < x0 + (y - y0) * (x1 - x0) / (y1 - y0):
                hit = not hit
        return hit

    def px(x, y):
        # 4 x 4 samples per pixel for a smooth edge
        cover = sum(inside(x + (i + 0.5) / 4, y + (j + 0.5) / 4) for i in range(4) for j in range(4)) / 16
        shade = 1 - 0.25 * (y / size)
        return (255 * shade, 215 * shade, 60 * shade, 255 * cover)

    return size, size, px


def frag_glow(size=128):
    def px(x, y):
        d = circle(x + 0.5, y + 0.5, size / 2, size / 2, size * 0.36)
        ring = edge(abs(d) - 5, 3)
        glow = max(0.0, 1 - abs(d) / (size * 0.14)) * 0.5
        return (255, 200, 40, 255 * max(ring, glow))

    return size, size, px


def stat_back(w=64, h=32):
    def px(x, y):
        # rounded box, darker at the bottom
        dx = max(6 - x - 0.5, x + 0.5 - (w - 6), 0)
        dy = max(6 - y - 0.5, y + 0.5 - (h - 6), 0)
        a = edge(math.hypot(dx, dy) - 6)
        return (255, 255, 255, 255 * a * (0.9 - 0.3 * y / h))

    return w, h, px


# --- sounds ---------------------------------------------------------------------------------------

RATE = 22050


def write_wav(path, samples):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with wave.open(path, "wb") as f:
        f.setnchannels(1)
        f.setsampwidth(2)
        f.setframerate(RATE)
        f.writeframes(b"".join(struct.pack("<h", int(max(-1, min(1, s)) * 32000)) for s in samples))


def tone(freq, seconds, volume=0.5, decay=6.0):
    n = int(RATE * seconds)
    return [volume * math.sin(2 * math.pi * freq * i / RATE) * math.exp(-decay * i / n) *
            min(1, i / 40) for i in range(n)]


def gg_up():
    out = []
    for f in (523.25, 659.25, 783.99):
        out += tone(f, 0.14, 0.45, 3)
    return out + tone(1046.5, 0.4, 0.45, 5)


def gg_frag():
    return [a + b for a, b in zip(tone(1318.5, 0.12, 0.35, 8), tone(1975.5, 0.12, 0.2, 10))]


# --- templates ------------------------------------------------------------------------------------


def duel(name, pos):
    back = "gui/hud/badge_stat"
    return ui(name, rect(CENTRE, pos, (132, 40)), children=[
        ui("Back0", rect(CENTRE, (-33, 0), (64, 40)), [image(back, (0.2, 0.55, 0.25, 0.6))]),
        ui("Back1", rect(CENTRE, (33, 0), (64, 40)), [image(back, (0.6, 0.18, 0.15, 0.6))]),
        ui("Score0", rect(CENTRE, (-33, 6), (62, 22)), [text("0", 18, 4, (1, 1, 1, 1), bold=True)]),
        ui("Text0", rect(CENTRE, (-33, -12), (62, 14)), [text("", 10, 4, GREY)]),
        ui("Score1", rect(CENTRE, (33, 6), (62, 22)), [text("0", 18, 4, (1, 1, 1, 1), bold=True)]),
        ui("Text1", rect(CENTRE, (33, -12), (62, 14)), [text("", 10, 4, GREY)]),
    ])


def badge():
    # 400 x 150 round its anchor, so that at (0, -200) it clears the bars at the bottom of the screen.
    return ui("Badge", rect(CENTRE, (0, 0), (400, 150)), [image(None, (0.04, 0.05, 0.07, 0.85))], [
        ui("Header", rect(CENTRE, (0, 63), (400, 24)), [image(None, (0.55, 0.08, 0.06, 0.95))], [
            ui("Text", rect(CENTRE, (0, 0), (390, 24)), [text("", 14, 4, (1, 1, 1, 1), bold=True)]),
        ]),
        ui("Main", rect(CENTRE, (-140, -8), (120, 120)), children=[
            ui("Icon", rect(CENTRE, (0, 14), (60, 60)), [image(None, (1, 1, 1, 1))]),
            ui("Playername", rect(CENTRE, (0, -28), (120, 20)), [text("", 15, 4, GOLD, bold=True)]),
            ui("Playerid", rect(CENTRE, (0, -44), (120, 14)), [text("", 10, 4, GREY)]),
        ]),
        ui("Weapon", rect(CENTRE, (60, 20), (160, 80)), [image(None, (1, 1, 1, 1))]),
        ui("Stats", rect(CENTRE, (0, 0), (400, 150)), children=[
            ui("Weaponname", rect(CENTRE, (60, -14), (260, 20)), [text("", 13, 4, (1, 1, 1, 1), bold=True)]),
            duel("Death", (-10, -48)),
            duel("Damage", (130, -48)),
        ]),
    ])


def gun_game_ui():
    # Anchored under the top edge; the icons stand in a row with the next weapon in the middle.
    return ui("GunGameUI", rect((0.5, 1), (0, -80), (520, 170), (0.5, 1)), children=[
        ui("Curr", rect(CENTRE, (-175, 30), (140, 70)), [image(None, (1, 1, 1, 0.15))]),
        ui("Next", rect(CENTRE, (0, 30), (160, 80)), [image(None, (1, 1, 1, 0.75))]),
        ui("After", rect(CENTRE, (175, 30), (140, 70)), [image(None, (1, 1, 1, 0.25))]),
        ui("Frag", rect(CENTRE, (0, 30), (150, 150)), [image("gui/hud/gg_frag", (1, 1, 1, 0.9))]),
        ui("Progress", rect(CENTRE, (0, -50), (400, 40)), [image(None, (0.04, 0.05, 0.07, 0.75))], [
            ui("Slider", rect(CENTRE, (-190, 0), (0, 26), (0, 0.5)), [image(None, (1, 0.78, 0.1, 0.9))]),
            ui("Num", rect(CENTRE, (0, 0), (380, 26)), [text("", 16, 4, (1, 1, 1, 1), bold=True)]),
        ]),
    ])


def patch_scene(scene):
    genlib.place_components(genlib.root(scene, "HUD"), ("HUDBadge",), genlib.HUD_COMPONENTS)


def main():
    res = genlib.resources()
    pictures = {"icons/icon_star": star(), "gui/hud/gg_frag": frag_glow(), "gui/hud/badge_stat": stat_back()}
    genlib.draw_pictures(res, pictures)
    write_wav(os.path.join(res, "sounds", "gg_up.wav"), gg_up())
    write_wav(os.path.join(res, "sounds", "gg_frag.wav"), gg_frag())
    genlib.write_json(os.path.join(res, "prefabs", "ui", "Badge.json"), badge())
    genlib.write_json(os.path.join(res, "prefabs", "hudui", "GunGameUI.json"), gun_game_ui())
    genlib.patch_start_scene(res, patch_scene)


if __name__ == "__main__":
    main()
