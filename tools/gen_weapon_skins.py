#!/usr/bin/env python3
"""Generates every weapon skin's pictures and the skins' names in the language files.

A skin repaints its weapon's side view (the drawing of tools/weapon_art.py on the grid of the
weapon's texture, so the model's texels line up): a pattern and colours of its own, chosen by the
skin's name (ice skins are icy, fire skins burn, camouflage is blotched, digital skins are
pixelated...), with the light and dark of the weapon's parts kept, and the rarity showing in the
colours: common skins are muted, each rarity up is brighter, rare and better ones carry the rarity
colour as an accent, epic ones a sheen, legendary ones gold along their top edge. Output, for every
row of the skin table (the rows of weapons_data/WSkin.cpp, in id order):

  resources/weapons/skins/NAME.png        the skin texture, the size of the weapon's texture
  resources/weapons/skins/NAME_alt.png    the sniper rifle's (item 34) skins on its second look
  resources/weapons/skins/NAME_icon.png   the whole weapon in the skin, the size and place of the
                                          weapon's icon (Res/TEXTURE_icon), four times enlarged
  resources/Res/local/local_LANG.txt      the skin names ("_" + the skin part of the row name, "|",
                                          its name) at the top of every language file; the file's
                                          other lines are kept as they are. English names in every
                                          language.

Standard library only; the output is the same on every run.
Usage: tools/gen_weapon_skins.py [resources folder]
"""

import colorsys
import math
import os
import sys
import zlib

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
import gen_weapon_textures as wt  # noqa: E402

# The skin table: (case, rarity, row names without their "w_") in id order from id 1.
TABLE = [
    (1, 0, "ak47_confrontation deagle_confrontation nova_lastsunset p2000_blizzard p2000_coralreef sscout_burningworms sscout_coralreef fiveseven_thespiritofvandalism famas_leviathan fiveseven_icescale"),
    (1, 1, "nova_distortion ak47_distortion awp_icescale galil_nightfrag m4a4_warrior"),
    (1, 2, "galil_octopus m4a4_rage nova_griffin"),
    (1, 3, "awp_nightfrag deagle_warrior"),
    (2, 1, "ak47_thespiritofvandalism glock18_chocolote m4a1_digitalgoddess mp5_oldschool nova_grenze p2000_icescale qbz95_digitalgoddess sv98_blazethrower ump_chipset usp_blazethrower qbz95_shock awp_digitalrain"),
    (2, 2, "m4a1_shock awp_void deagle_digitalrain"),
    (2, 3, "sv98_nightjungle nova_ice galil_warrior"),
    (2, 4, "an94_brassbasilisk awp_deusvult"),
    (3, 0, "glock18_neonbax glock18_stickysituation m4a4_blizzard m4a4_coralreef awp_confrontation neostead_neon neostead_moon knifect_snowcamo famas_fernblooming galil_thespiritofvandalism"),
    (3, 1, "knifeter_goldotcopus knifeter_waronsea ump_dungeon mp5_rage deagle_neonbax"),
    (3, 2, "karambit_leaves knifect_mechhanist knifeter_redstone"),
    (3, 3, "knifect_blaze knifeter_master"),
    (4, 1, "usp_electronic sig556_mramor sig556_moonlord sscout_mechanist m4a4_mramor glock18_valhalla galil_freezer famas_order awp_neonbax awp_mramor aug_sport aug_horizon"),
    (4, 2, "m4a4_electronic qbz95_elitesquad aug_spacewar ak47_ultrafrag"),
    (4, 3, "butterfly_acid butterfly_neonkiller"),
    (4, 4, "butterfly_prototype butterfly_technomage"),
    (5, 0, "m4a4_gingerbread ak47_tree aug_tree awp_icicle deagle_caramel glock18_cold nova_caramel sscout_icicle"),
    (5, 1, "knifect_icebreaker knifeter_snowpiercer"),
    (6, 1, "awp_caramel nova_cold ump_snowman usp_caramel"),
    (6, 2, "karambit_snowball"),
    (7, 0, "an94_lost ak47_monochrome hk416_redeye mp5_scout mp5_shield neostead_darkghost r8revolver_fire r8revolver_oxid tar21_combat usp_purple"),
    (7, 1, "ump_riot r8revolver_markv tar21_yellownight hk416_cyborg usp_match"),
    (7, 2, "hk416_graffiti tar21_retrowave mp5_sport"),
    (7, 3, "bayonetm9_one bayonetm9_sport"),
    (8, 0, "glock18_demoneye mp5_cyberpumpkin glock18_infected hk416_redfox mp5_bonesky m4a1_redfox nova_enfected usp_zombie tar21_snake m4a4_firedemon"),
    (8, 1, "ak47_nightpumpkin deagle_halloween m4a4_inferno"),
    (8, 2, "gut_nightspider"),
    (9, 1, "ak47_dungeon awp_pumpkinsport glock18_toxicfire hk416_halloween"),
    (9, 2, "karambit_witch"),
    (10, 1, "ak47_modern cz75auto_platoon daewook2_bloodhunt iwijericho941_steel m60_danger m249_armored coltm1911_platoon mp5sd_armored mp7_monster waltherp99_modern sigp250_alpha mgpk_soldier"),
    (10, 2, "mgpk_combat ssg08_bloodhound krissvector_newera tar21_gold r8revolver_gold"),
    (10, 3, "flip_protector flip_glow"),
    (10, 4, "flip_rainbow"),
    (11, 0, "m4a4_toy awp_cold beretta92_glacier cz75auto_glacier galil_holiday glock18_blaster hk416_present r8revolver_holiday sscout_holiday usp_greenshot"),
    (11, 1, "an94_holiday deagle_glacier ak47_greenshot"),
    (11, 2, "gut_crystal"),
    (12, 1, "ak47_glacier aug_wintertech beretta92_led cz75_led m4a4_blaster m4a4_wintergold m60_holiday m249_holiday negev_wintergold tec9_present"),
    (12, 2, "deagle_holiday awp_glacier aug_iceflame"),
    (12, 3, "bowie_zero"),
    (13, 0, "cz75_reflect fiveseven_other glock18_suntime vityaz_bluefire mac10_scorpion mp7_painted tec9_purple waltherp99_spy sig550s_predator microuzi_neon"),
    (13, 1, "m4a4_sandstorm nova_alien p90_plazma vintorez_monochrome negev_technocamo"),
    (13, 2, "deagle_underspace m4a4_biohazard awp_flora"),
    (13, 3, "knifect_mech knifeter_overheated"),
    (14, 1, "daewook2_toxic g3sg1_metro ktecksg_danger fmg9_breaker mp5sd_alien negev_lucky p90_nitro sig550s_nitro krissvector_ore vintorez_alien"),
    (14, 2, "ump_mramor deagle_rose iwijericho941_master sv98_darkside ssg08_railgun"),
    (14, 3, "awp_oni m4a4_portal nova_goldsteel"),
    (14, 4, "bowie_destiny karambit_goldrush"),
    (15, 1, "ak47_bloodstrike daewook2_angryrage famas_hunter mp9_redsun waltherp99_mortalfire scarssr_bloodtech"),
    (15, 2, "nomad_maximum"),
]

# The skins' names; a skin part that several weapons share has one name.
NAMES = {
    "acid": "Acid", "alien": "Alien", "alpha": "Alpha", "angryrage": "Angry Rage", "armored": "Armored",
    "biohazard": "Biohazard", "blaster": "Blaster", "blaze": "Blaze", "blazethrower": "Blazethrower",
    "blizzard": "Blizzard", "bloodhound": "Bloodhound", "bloodhunt": "Blood Hunt",
    "bloodstrike": "Blood Strike", "bloodtech": "Bloodtech", "bluefire": "Blue Fire", "bonesky": "Bone Sky",
    "brassbasilisk": "Brass Basilisk", "breaker": "Breaker", "burningworms": "Burning Worms",
    "caramel": "Caramel", "chipset": "Chipset", "chocolote": "Chocolate", "cold": "Cold", "combat": "Combat",
    "confrontation": "Confrontation", "coralreef": "Coral Reef", "crystal": "Crystal",
    "cyberpumpkin": "Cyber Pumpkin", "cyborg": "Cyborg", "danger": "Danger", "darkghost": "Dark Ghost",
    "darkside": "Dark Side", "demoneye": "Demon Eye", "destiny": "Destiny", "deusvult": "Deus Vult",
    "digitalgoddess": "Digital Goddess", "digitalrain": "Digital Rain", "distortion": "Distortion",
    "dungeon": "Dungeon", "electronic": "Electronic", "elitesquad": "Elite Squad", "enfected": "Enfected",
    "fernblooming": "Fern Blooming", "fire": "Fire", "firedemon": "Fire Demon", "flora": "Flora",
    "freezer": "Freezer", "gingerbread": "Gingerbread", "glacier": "Glacier", "glow": "Glow", "gold": "Gold",
    "goldotcopus": "Gold Octopus", "goldrush": "Gold Rush", "goldsteel": "Gold Steel", "graffiti": "Graffiti",
    "greenshot": "Green Shot", "grenze": "Grenze", "griffin": "Griffin", "halloween": "Halloween",
    "holiday": "Holiday", "horizon": "Horizon", "hunter": "Hunter", "ice": "Ice", "icebreaker": "Icebreaker",
    "iceflame": "Ice Flame", "icescale": "Ice Scale", "icicle": "Icicle", "infected": "Infected",
    "inferno": "Inferno", "lastsunset": "Last Sunset", "leaves": "Leaves", "led": "LED",
    "leviathan": "Leviathan", "lost": "Lost", "lucky": "Lucky", "markv": "Mark V", "master": "Master",
    "match": "Match", "maximum": "Maximum", "mech": "Mech", "mechanist": "Mechanist",
    "mechhanist": "Mechhanist", "metro": "Metro", "modern": "Modern", "monochrome": "Monochrome",
    "monster": "Monster", "moon": "Moon", "moonlord": "Moon Lord", "mortalfire": "Mortal Fire",
    "mramor": "Marble", "neon": "Neon", "neonbax": "Neon Bax", "neonkiller": "Neon Killer", "newera": "New Era",
    "nightfrag": "Night Frag", "nightjungle": "Night Jungle", "nightpumpkin": "Night Pumpkin",
    "nightspider": "Night Spider", "nitro": "Nitro", "octopus": "Octopus", "oldschool": "Old School",
    "one": "One", "oni": "Oni", "order": "Order", "ore": "Ore", "other": "Other", "overheated": "Overheated",
    "oxid": "Oxide", "painted": "Painted", "platoon": "Platoon", "plazma": "Plasma", "portal": "Portal",
    "predator": "Predator", "present": "Present", "protector": "Protector", "prototype": "Prototype",
    "pumpkinsport": "Pumpkin Sport", "purple": "Purple", "rage": "Rage", "railgun": "Railgun",
    "rainbow": "Rainbow", "redeye": "Red Eye", "redfox": "Red Fox", "redstone": "Redstone", "redsun": "Red Sun",
    "reflect": "Reflect", "retrowave": "Retrowave", "riot": "Riot", "rose": "Rose", "sandstorm": "Sandstorm",
    "scorpion": "Scorpion", "scout": "Scout", "shield": "Shield", "shock": "Shock", "snake": "Snake",
    "snowball": "Snowball", "snowcamo": "Snow Camo", "snowman": "Snowman", "snowpiercer": "Snowpiercer",
    "soldier": "Soldier", "spacewar": "Space War", "sport": "Sport", "spy": "Spy", "steel": "Steel",
    "stickysituation": "Sticky Situation", "suntime": "Suntime", "technocamo": "Techno Camo",
    "technomage": "Technomage", "thespiritofvandalism": "The Spirit of Vandalism", "toxic": "Toxic",
    "toxicfire": "Toxic Fire", "toy": "Toy", "tree": "Tree", "ultrafrag": "Ultrafrag",
    "underspace": "Underspace", "valhalla": "Valhalla", "void": "Void", "waronsea": "War on Sea",
    "warrior": "Warrior", "wintergold": "Winter Gold", "wintertech": "Wintertech", "witch": "Witch",
    "yellownight": "Yellow Night", "zero": "Zero", "zombie": "Zombie",
}

LANGUAGES = ("en", "ru", "tr", "br")

# The rarity colours of the interface (grey, blue, purple, red, gold).
RARITY = [(200, 200, 200), (0, 100, 255), (127, 50, 255), (255, 50, 50), (255, 200, 0)]

# Themes: words of a skin's name, its colours (dark, main, light) and its pattern. The first theme
# whose word is in the name wins; names without one get colours from their name.
THEMES = [
    (("ice", "icicle", "glacier", "cold", "freezer", "frost", "blizzard", "snowpiercer"),
     [(70, 120, 170), (150, 200, 235), (235, 248, 255)], "shards"),
    (("snow", "winter"), [(120, 130, 140), (225, 232, 240), (255, 255, 255)], "camo"),
    (("fire", "blaze", "inferno", "flame", "burning", "overheated", "sunset", "suntime", "redsun"),
     [(110, 20, 10), (230, 80, 20), (255, 200, 40)], "flames"),
    (("gold", "brass", "valhalla", "master", "maximum"), [(120, 80, 20), (205, 160, 50), (255, 230, 130)],
     "sheen"),
    (("neon", "plazma", "electronic", "led", "glow", "nitro", "acid", "toxic", "retrowave", "cyber", "portal"),
     [(20, 20, 40), (40, 230, 160), (250, 60, 220)], "circuit"),
    (("pumpkin", "halloween", "witch", "spider", "zombie", "infected", "enfected", "demon", "bone"),
     [(30, 20, 25), (235, 120, 20), (120, 220, 60)], "splatter"),
    (("mramor", "crystal", "reflect", "marble"), [(90, 90, 100), (225, 225, 230), (250, 250, 255)], "marble"),
    (("camo", "platoon", "soldier", "combat", "jungle", "sandstorm", "hunter", "scout", "armored", "riot"),
     [(60, 70, 40), (120, 125, 80), (180, 165, 120)], "camo"),
    (("digital", "chipset", "metro", "tech", "mech", "cyborg", "railgun", "prototype"),
     [(30, 40, 55), (70, 110, 150), (150, 200, 230)], "digital"),
    (("blood", "rage", "danger", "redeye", "redfox", "redstone", "rose", "oni", "predator", "scorpion"),
     [(45, 10, 12), (170, 25, 30), (240, 110, 90)], "stripes"),
    (("candy", "caramel", "gingerbread", "present", "holiday", "tree", "toy", "chocolote", "snowman"),
     [(110, 55, 25), (200, 40, 40), (245, 235, 215)], "stripes"),
    (("void", "dark", "night", "monochrome", "lost", "spy", "ghost", "underspace", "space"),
     [(15, 15, 20), (60, 55, 75), (150, 140, 170)], "fade"),
    (("coral", "octopus", "otcopus", "leviathan", "sea", "ocean", "waronsea"),
     [(20, 60, 80), (40, 160, 170), (250, 130, 110)], "waves"),
    (("rainbow",), [(120, 30, 30), (230, 60, 60), (255, 230, 120)], "rainbow"),
    (("greenshot", "lucky", "flora", "leaves", "fern"), [(25, 70, 30), (60, 160, 60), (190, 235, 120)],
     "splatter"),
    (("graffiti", "painted"), [(40, 120, 50), (240, 200, 30), (230, 60, 140)], "splatter"),
]
PATTERNS = ("stripes", "camo", "digital", "fade", "marble", "waves", "shards", "splatter", "circuit")


def seed_of(name):
    return zlib.crc32(name.encode())


def noise(x, y, seed):
    """A value in [0, 1) for a texel, from the seed alone."""
    h = zlib.crc32(f"{x},{y},{seed}".encode())
    return (h & 0xFFFF) / 65536.0


def smooth_noise(x, y, seed, cell):
    """Value noise: corners of `cell`-sized squares blended."""
    gx, gy = x / cell, y / cell
    x0, y0 = math.floor(gx), math.floor(gy)
    fx, fy = gx - x0, gy - y0
    fx, fy = fx * fx * (3 - 2 * fx), fy * fy * (3 - 2 * fy)
    a, b = noise(x0, y0, seed), noise(x0 + 1, y0, seed)
    c, d = noise(x0, y0 + 1, seed), noise(x0 + 1, y0 + 1, seed)
    return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy


def pattern_value(kind, x, y, seed, width):
    """The pattern at a texel: 0 (dark), 1 (main) or 2 (light) as a float to blend between."""
    s = seed
    if kind == "stripes":
        period = 3 + s % 4
        slope = 1 + (s >> 4) % 2
        return ((x + slope * y) // period) % 3
    if kind == "camo":
        v = smooth_noise(x, y, s, 3.0)
        return 0 if v < 0.38 else (1 if v < 0.68 else 2)
    if kind == "digital":
        v = noise(x // 2, y // 2, s)
        return 0 if v < 0.35 else (1 if v < 0.75 else 2)
    if kind == "fade":
        return 2.0 * x / max(1, width - 1)
    if kind == "marble":
        v = math.sin(0.7 * x + 1.3 * y + 5 * smooth_noise(x, y, s, 4.0))
        return 2 if v > 0.75 else 1
    if kind == "waves":
        v = math.sin(0.9 * x + 2.0 * math.sin(0.5 * y + s % 7))
        return 0 if v < -0.4 else (1 if v < 0.5 else 2)
    if kind == "shards":
        v = noise((x + y) // 3, (x - y) // 3, s)
        return 1 if v < 0.55 else 2 if v < 0.85 else 0
    if kind == "flames":
        v = smooth_noise(x, y * 2, s, 2.5) + 0.6 * (1 - y / 8.0)
        return 0 if v < 0.6 else (1 if v < 1.0 else 2)
    if kind == "splatter":
        v = noise(x, y, s)
        return 2 if v > 0.86 else (0 if v < 0.12 else 1)
    if kind == "circuit":
        if y % 3 == 0 or (x + (y // 3) * 5) % 7 == 0:
            return 1
        return 2 if noise(x, y, s) > 0.9 else 0
    if kind == "sheen":
        return 1 + math.sin(0.5 * x - 0.8 * y)
    return 1


def hsv(h, s, v):
    return tuple(255 * c for c in colorsys.hsv_to_rgb(h % 1.0, s, v))


def theme(skin):
    """(dark, main, light colours, pattern) of a skin part."""
    for words, cols, pattern in THEMES:
        if any(w in skin for w in words):
            return cols, pattern
    s = seed_of(skin)
    hue = (s % 360) / 360.0
    cols = [hsv(hue, 0.7, 0.3), hsv(hue, 0.65, 0.72), hsv(hue + 0.08, 0.35, 0.96)]
    return cols, PATTERNS[(s >> 8) % len(PATTERNS)]


def mix(a, b, t):
    return tuple(x + (y - x) * t for x, y in zip(a, b))


def saturate(c, k):
    """The colour with its saturation scaled by k (held to 0..1)."""
    h, s, v = colorsys.rgb_to_hsv(*(x / 255.0 for x in c))
    return hsv(h, min(1.0, s * k), v)


def rarity_colours(cols, rarity):
    """The theme's colours as the rarity shows them: muted when common, each rarity up more vivid;
    from rare up the light colour leans to the rarity colour."""
    k = (0.45, 0.75, 1.0, 1.15, 1.25)[rarity]
    out = [saturate(c, k) for c in cols]
    if rarity >= 2:
        out[2] = mix(out[2], RARITY[rarity], 0.55)
    return out


def blend(cols, v):
    v = max(0.0, min(2.0, v))
    return mix(cols[0], cols[1], v) if v <= 1 else mix(cols[1], cols[2], v - 1)


def light_of(ch):
    r, g, b = wt.PALETTE[ch]
    return (0.299 * r + 0.587 * g + 0.114 * b) / 255.0


def paint(texels, skin, rarity, width, shift=(0, 0), pale=False):
    """{(x, y): (r, g, b, a)} of the texels ({(x, y): palette character}) in the skin; the
    pattern is laid in the coordinates of the skin's texture (texel minus `shift`)."""
    cols, kind = theme(skin)
    cols = rarity_colours(cols, rarity)
    seed = seed_of(skin)
    out = {}
    for (x, y), ch in texels.items():
        px, py = x - shift[0], y - shift[1]
        if kind == "rainbow":  # bands of every hue running across the weapon
            c = saturate(hsv((px + py // 2) / 14.0, 0.75, 0.95), (0.45, 0.75, 1.0, 1.1, 1.2)[rarity])
        else:
            c = blend(cols, pattern_value(kind, px, py, seed, width))
        # The parts keep their light and dark: black steel darker, light steel and blades brighter.
        c = tuple(v * (0.55 + 0.9 * light_of(ch)) for v in c)
        if rarity >= 3 and (px - py) % 9 in (0, 1):
            c = mix(c, (255, 255, 255), 0.35)  # the epic sheen
        if rarity == 4 and (x, y - 1) not in texels:
            c = mix(c, RARITY[4], 0.7)  # the legendary gold along the top
        if pale:
            c = mix(c, (235, 225, 200), 0.35)
        out[(x, y)] = tuple(genlib.channel(v) for v in c) + (255,)
    return out


def skins():
    """[(row name, case, rarity)] in id order."""
    out = []
    for case, rarity, names in TABLE:
        out += [("w_" + n, case, rarity) for n in names.split()]
    return out


def make_skin(res, name, rarity, weapon):
    item_id, code, texname, subid = weapon
    skin = name.split("_")[2]
    out = os.path.join(res, "weapons", "skins")
    body, gbody, gm, gs, _, _ = wt.weapon_layers(item_id, code, subid)
    full = code in wt.wa.FULL
    # The texture: the weapon's own grid; the whole weapon on it for the weapons that carry the
    # skin on their magazine and stock too.
    if full:
        tex = wt.whole([gbody, gm, gs])
        size, shift = (gbody.width, gbody.height), (0, 0)
    else:
        tex = body.texels()
        size = (body.width, body.height)
        shift = (gbody.markers["trigger"][0] - body.markers["trigger"][0],
                 gbody.markers["trigger"][1] - body.markers["trigger"][1])
    wt.write_texels(os.path.join(out, name + ".png"), size[0], size[1], paint(tex, skin, rarity, size[0]))
    if item_id == 34:
        wt.write_texels(os.path.join(out, name + "_alt.png"), size[0], size[1],
                        paint(tex, skin, rarity, size[0], pale=True))
    # The icon: the whole weapon on the icon's grid, the parts that keep their own texture in their
    # own colours.
    icon = {p: tuple(wt.PALETTE[ch]) + (255,) for p, ch in wt.whole([gbody, gm, gs]).items()}
    skinned = wt.whole([gbody, gm, gs]) if full else gbody.texels()
    icon.update(paint(skinned, skin, rarity, size[0], shift))
    wt.write_icon(os.path.join(out, name + "_icon.png"), icon)


def write_names(res, names):
    """The skin names at the top of every language file, in name order; the file's other lines stay
    as they are (the lines of skin names already in it are replaced)."""
    block = "".join(f"_{k}|{v}\n" for k, v in sorted(names.items()))
    for lang in LANGUAGES:
        path = os.path.join(res, "Res", "local", f"local_{lang}.txt")
        with open(path, encoding="utf-8") as f:
            lines = f.read().splitlines(keepends=True)
        kept = [line for line in lines if line.split("|", 1)[0][1:] not in NAMES]
        with open(path, "w", encoding="utf-8", newline="\n") as f:
            f.write(block + "".join(kept))


def main():
    res = genlib.resources()
    weapons = {code: (item_id, code, texname, subid)
               for item_id, cat, code, texname, subid in wt.read_catalogue(res) if cat == 0}
    used = {}
    for name, _, rarity in skins():
        code = name.split("_")[1].upper()
        make_skin(res, name, rarity, weapons[code])
        used[name.split("_")[2]] = NAMES[name.split("_")[2]]
    write_names(res, used)


if __name__ == "__main__":
    main()
