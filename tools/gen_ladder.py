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
  resources/weapons/skins/NAME_icon.png   the card's picture of a weapon skin: the weapon's icon
                                          (Res/w_WEAPON_icon, from tools/gen_weapon_textures.py) in
                                          the skin's colours, for the skins whose weapon has one
  resources/sounds/gg_up.wav              level up: a rising three-note chime
  resources/sounds/gg_frag.wav            a kill towards the next weapon: a short bright blip

It also puts the HUDBadge component on the "HUD" root of resources/scenes/start.json, leaving the
root's other components as they are.

Standard library only; the output is the same on every run.
Usage: tools/gen_ladder.py [resources folder]
"""

import colorsys
import math
import os
import struct
import sys
import wave
import zlib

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


# The skin table's texture names by rarity (the card colours the name line by rarity; the icon
# pattern only needs the name).
SKINS = {
    0: """
        w_ak47_confrontation w_deagle_confrontation w_nova_lastsunset w_p2000_blizzard w_p2000_coralreef
        w_sscout_burningworms w_sscout_coralreef w_fiveseven_thespiritofvandalism w_famas_leviathan
        w_fiveseven_icescale w_glock18_neonbax w_glock18_stickysituation w_m4a4_blizzard
        w_m4a4_coralreef w_awp_confrontation w_neostead_neon w_neostead_moon w_knifect_snowcamo
        w_famas_fernblooming w_galil_thespiritofvandalism w_m4a4_gingerbread w_ak47_tree w_aug_tree
        w_awp_icicle w_deagle_caramel w_glock18_cold w_nova_caramel w_sscout_icicle w_an94_lost
        w_ak47_monochrome w_hk416_redeye w_mp5_scout w_mp5_shield w_neostead_darkghost w_r8revolver_fire
        w_r8revolver_oxid w_tar21_combat w_usp_purple w_glock18_demoneye w_mp5_cyberpumpkin
        w_glock18_infected w_hk416_redfox w_mp5_bonesky w_m4a1_redfox w_nova_enfected w_usp_zombie
        w_tar21_snake w_m4a4_firedemon w_m4a4_toy w_awp_cold w_beretta92_glacier w_cz75auto_glacier
        w_galil_holiday w_glock18_blaster w_hk416_present w_r8revolver_holiday w_sscout_holiday
        w_usp_greenshot w_cz75_reflect w_fiveseven_other w_glock18_suntime w_vityaz_bluefire
        w_mac10_scorpion w_mp7_painted w_tec9_purple w_waltherp99_spy w_sig550s_predator w_microuzi_neon
    """.split(),
    1: """
        w_nova_distortion w_ak47_distortion w_awp_icescale w_galil_nightfrag w_m4a4_warrior
        w_ak47_thespiritofvandalism w_glock18_chocolote w_m4a1_digitalgoddess w_mp5_oldschool
        w_nova_grenze w_p2000_icescale w_qbz95_digitalgoddess w_sv98_blazethrower w_ump_chipset
        w_usp_blazethrower w_qbz95_shock w_awp_digitalrain w_knifeter_goldotcopus w_knifeter_waronsea
        w_ump_dungeon w_mp5_rage w_deagle_neonbax w_usp_electronic w_sig556_mramor w_sig556_moonlord
        w_sscout_mechanist w_m4a4_mramor w_glock18_valhalla w_galil_freezer w_famas_order w_awp_neonbax
        w_awp_mramor w_aug_sport w_aug_horizon w_knifect_icebreaker w_knifeter_snowpiercer w_awp_caramel
        w_nova_cold w_ump_snowman w_usp_caramel w_ump_riot w_r8revolver_markv w_tar21_yellownight
        w_hk416_cyborg w_usp_match w_ak47_nightpumpkin w_deagle_halloween w_m4a4_inferno w_ak47_dungeon
        w_awp_pumpkinsport w_glock18_toxicfire w_hk416_halloween w_ak47_modern w_cz75auto_platoon
        w_daewook2_bloodhunt w_iwijericho941_steel w_m60_danger w_m249_armored w_coltm1911_platoon
        w_mp5sd_armored w_mp7_monster w_waltherp99_modern w_sigp250_alpha w_mgpk_soldier w_an94_holiday
        w_deagle_glacier w_ak47_greenshot w_ak47_glacier w_aug_wintertech w_beretta92_led w_cz75_led
        w_m4a4_blaster w_m4a4_wintergold w_m60_holiday w_m249_holiday w_negev_wintergold w_tec9_present
        w_m4a4_sandstorm w_nova_alien w_p90_plazma w_vintorez_monochrome w_negev_technocamo
        w_daewook2_toxic w_g3sg1_metro w_ktecksg_danger w_fmg9_breaker w_mp5sd_alien w_negev_lucky
        w_p90_nitro w_sig550s_nitro w_krissvector_ore w_vintorez_alien w_ak47_bloodstrike
        w_daewook2_angryrage w_famas_hunter w_mp9_redsun w_waltherp99_mortalfire w_scarssr_bloodtech
    """.split(),
    2: """
        w_galil_octopus w_m4a4_rage w_nova_griffin w_m4a1_shock w_awp_void w_deagle_digitalrain
        w_karambit_leaves w_knifect_mechhanist w_knifeter_redstone w_m4a4_electronic w_qbz95_elitesquad
        w_aug_spacewar w_ak47_ultrafrag w_karambit_snowball w_hk416_graffiti w_tar21_retrowave
        w_mp5_sport w_gut_nightspider w_karambit_witch w_mgpk_combat w_ssg08_bloodhound
        w_krissvector_newera w_tar21_gold w_r8revolver_gold w_gut_crystal w_deagle_holiday w_awp_glacier
        w_aug_iceflame w_deagle_underspace w_m4a4_biohazard w_awp_flora w_ump_mramor w_deagle_rose
        w_iwijericho941_master w_sv98_darkside w_ssg08_railgun w_nomad_maximum
    """.split(),
    3: """
        w_awp_nightfrag w_deagle_warrior w_sv98_nightjungle w_nova_ice w_galil_warrior w_knifect_blaze
        w_knifeter_master w_butterfly_acid w_butterfly_neonkiller w_bayonetm9_one w_bayonetm9_sport
        w_flip_protector w_flip_glow w_bowie_zero w_knifect_mech w_knifeter_overheated w_awp_oni
        w_m4a4_portal w_nova_goldsteel
    """.split(),
    4: """
        w_an94_brassbasilisk w_awp_deusvult w_butterfly_prototype w_butterfly_technomage w_flip_rainbow
        w_bowie_destiny w_karambit_goldrush
    """.split(),
}


def skin_icon(base, name):
    """The weapon's icon in the skin's own two colours, striped diagonally; the shape and the place of
    the opaque part stay, so the catalogue's measure of the weapon's icon fits the skin's too."""
    w, h, rows = base
    seed = zlib.crc32(name.encode())
    hue = (seed % 360) / 360.0
    c0 = colorsys.hsv_to_rgb(hue, 0.65, 0.95)
    c1 = colorsys.hsv_to_rgb((hue + 0.12 + (seed >> 9) % 40 / 100) % 1, 0.8, 0.55)
    period = 6 + (seed >> 17) % 10

    def px(x, y):
        r, g, b, a = rows[y][x]
        if a == 0:
            return (0, 0, 0, 0)
        light = (r + g + b) / (3 * 255)
        c = c0 if ((x + y) // period) % 2 == 0 else c1
        k = 0.45 + 0.75 * light
        return (255 * c[0] * k, 255 * c[1] * k, 255 * c[2] * k, a)

    return w, h, px


def skin_icons(res):
    """weapons/skins/NAME_icon for every skin whose weapon has an icon picture under Res/."""
    out = {}
    bases = {}
    for names in SKINS.values():
        for name in names:
            weapon = name.split("_")[1]
            if weapon not in bases:
                path = os.path.join(res, "Res", "w_" + weapon + "_icon.png")
                bases[weapon] = genlib.read_png(path) if os.path.exists(path) else None
            if bases[weapon]:
                out["weapons/skins/" + name + "_icon"] = skin_icon(bases[weapon], name)
    return out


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
    pictures.update(skin_icons(res))
    genlib.draw_pictures(res, pictures)
    write_wav(os.path.join(res, "sounds", "gg_up.wav"), gg_up())
    write_wav(os.path.join(res, "sounds", "gg_frag.wav"), gg_frag())
    genlib.write_json(os.path.join(res, "prefabs", "ui", "Badge.json"), badge())
    genlib.write_json(os.path.join(res, "prefabs", "hudui", "GunGameUI.json"), gun_game_ui())
    genlib.patch_start_scene(res, patch_scene)


if __name__ == "__main__":
    main()
