#!/usr/bin/env python3
"""Writes the built-in map scenes in the JSON scene format.

  resources/scenes/map_vornmenu.json      the menu world under one root "vornmenu": a yard corner
                                          with a podium for the menu character, crates and a lamp
                                          post
  resources/scenes/map_vornmenuhw22.json  the same corner in its seasonal (snowy) surfaces
  resources/scenes/map_yard.json          a small classic map: floor, walls, a ramp up to a
                                          platform, breakable crates and a glass pane with their
                                          gib pieces, checkpoint, damage, game-start and bot spawn
                                          volumes with their points, an auto-crouch volume under
                                          an overhang, the offline spawn point "LocalSpawn" and
                                          the radar's "overview" (a flat quad carrying the map's picture)
  resources/Textures/radar_yard.png       that picture: the yard seen from above, 25 m a side,
                                          north (+z) up; materials/radar_yard.json carries it
  resources/scenes/map_vornpoligon.json   the offline training ground: a walled range with target
                                          crates, the bot system object "BotSystem", a game-start
                                          trigger by the entrance, two spawn triggers and the bot
                                          spawn points they fire
  resources/scenes/map_vorndefrag1.json   the offline jump course: platforms over a damage floor,
                                          checkpoint triggers with their checkpoints, the stage
                                          end trigger and the player spawn point under "object"
  resources/maps/<map>/<map>_cfg.txt      the offline maps' configurations (spawn, checkpoint and
                                          bomb lines)

The level geometry is a set of boxes under "solid_group_world", joined into one mesh with one
material slot per surface by the MeshGroup component. Standard library only.
Usage: tools/gen_map_scenes.py [resources folder]
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402


def box(name, pos, size, material, rot=(0, 0, 0)):
    return {
        "name": name,
        "transform": {"position": list(pos), "rotation": list(rot), "scale": list(size)},
        "components": [
            {"type": "MeshFilter", "mesh": "Cube"},
            {"type": "MeshRenderer", "materials": [material]},
        ],
    }


def world(pieces):
    # On the level collision layer from the start: a navigation mesh built on the map's first frame
    # (the bot system's) must find the geometry before the loader's hand-over has run.
    return {"name": "solid_group_world", "layer": 9, "components": [{"type": "MeshGroup", "tile": 2.0}],
            "children": pieces}


def sun(rotation, intensity=1.0):
    return {
        "name": "Sun",
        "transform": {"rotation": list(rotation)},
        "components": [{"type": "Light", "intensity": intensity, "color": [1, 0.97, 0.9, 1]}],
    }


def breakable(index, pos, material, size=(1, 1, 1), health=100, gibmodel="crate"):
    transform = {"position": list(pos)}
    if tuple(size) != (1, 1, 1):
        transform["scale"] = list(size)
    return {
        "name": "func_breakable_%d" % index,
        "transform": transform,
        "components": [
            {"type": "MeshFilter", "mesh": "Cube"},
            {"type": "MeshRenderer", "materials": [material]},
            {"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "CFuncBreakable", "index": index, "health": health, "gibmodel": gibmodel,
             "mc": "func_breakable_%d" % index},
        ],
    }


def gib(name, basename, pos, size, material):
    g = box(name, pos, size, material)
    g["components"].append({"type": "BoxCollider", "size": [1, 1, 1]})
    g["components"].append({"type": "CFuncGib", "basename": basename})
    return g


def menu_scene(floor, wall_a, wall_b, podium, crate):
    pieces = [
        box("floor", (4, -0.1, 2), (20, 0.2, 20), floor),
        box("wall_back", (4, 2, -8), (20, 4, 0.4), wall_a),
        box("wall_right", (10, 2, 2), (0.4, 4, 20), wall_b),
        box("podium", (4.15, -0.05, 4.4), (1.6, 0.12, 1.6), podium),
        box("kerb", (7.5, 0.15, 1.0), (4, 0.3, 0.6), podium),
    ]
    # One root, "vornmenu", that the menu hides whole (its sun too) while a screen or the item
    # preview takes its place.
    return {"objects": [{"name": "vornmenu", "children": [
        sun((45, 140, 0)),
        world(pieces),
        box("crate_a", (6.2, 0.5, 3.2), (1, 1, 1), crate),
        box("crate_b", (6.2, 1.5, 3.2), (1, 1, 1), crate),
        box("crate_c", (7.3, 0.5, 3.6), (1, 1, 1), crate),
        {"name": "CharPlace", "transform": {"position": [4.15, 0, 4.4], "rotation": [0, 315, 0]}},
    ]}]}


# Top-down colours of the yard's surfaces.
OVERVIEW_COLOURS = {
    "materials/map_floor00": (150, 150, 146),
    "materials/map_floor07": (176, 112, 74),
    "materials/map_floor02": (128, 150, 108),
    "materials/map_wall00": (196, 92, 70),
    "materials/map_wall03": (204, 184, 128),
    "materials/map_crate": (150, 104, 52),
    "materials/mat_FLOOR11": (207, 215, 224),
    "materials/mat_FLOOR12": (180, 199, 216),
    "materials/mat_WALL13": (190, 201, 214),
    "materials/mat_WALL14": (154, 174, 197),
}
# The invisible volumes sit on the layer that shots, the laser and the cameras' casts leave out
# (the one the death camera and the gibs use), so a shot goes through them.
VOLUME_LAYER = 11
YARD_OVERVIEW_SIZE = 25.0  # metres a side, centred on the world origin
# The offline maps' pictures: centre (x, z) and size (x, z) in metres, and the picture's pixels.
POLIGON_OVERVIEW = ((0.0, 0.0), (42.0, 42.0), (128, 128))
DEFRAG_OVERVIEW = ((0.0, 15.5), (18.0, 46.0), (64, 160))


def overview_picture(boxes, size_m, pixels=128, centre=(0.0, 0.0), height_px=None):
    """The highest box top over each pixel's centre, shaded by its height, with a 2 m grid.
    size_m is a side, or (x, z) for a picture that is not square."""
    size_x, size_z = size_m if isinstance(size_m, tuple) else (size_m, size_m)
    pixels_z = height_px or pixels

    def pixel(px, py):
        x = centre[0] - size_x / 2 + (px + 0.5) / pixels * size_x
        z = centre[1] + size_z / 2 - (py + 0.5) / pixels_z * size_z
        best, top = None, -1e9
        for b in boxes:
            t = b["transform"]
            (cx, cy, cz), (sx, sy, sz) = t["position"], t.get("scale", [1, 1, 1])
            tilt = math.radians(t.get("rotation", [0, 0, 0])[2])
            half_x = sx / 2 * math.cos(tilt)
            if abs(x - cx) <= half_x and abs(z - cz) <= sz / 2:
                height = cy + sy / 2 + (x - cx) * math.tan(tilt)
                if height > top:
                    best, top = b, height
        if best is None:
            return (0, 0, 0, 0)
        r, g, b = OVERVIEW_COLOURS.get(best["components"][1]["materials"][0], (128, 128, 128))
        k = min(1.3, 0.8 + 0.12 * top)
        grid = 0.85 if min(abs(x / 2 - round(x / 2)), abs(z / 2 - round(z / 2))) < 0.04 else 1.0
        return tuple(max(0, min(255, int(c * k * grid))) for c in (r, g, b)) + (235,)

    return pixel


def ramp(name, top_edge, slope, length, size, material):
    """A slab rising towards -x at `slope` degrees whose upper face ends on the edge `top_edge`
    (x, y at the middle of the edge, z of the slab's middle), so it meets a platform's top there;
    its lower end runs just under the floor. size: thickness and width (z)."""
    thickness, width = size
    a = math.radians(slope)
    # A positive turn about z lifts the +x end; the ramp climbs towards -x, so it turns the other way.
    down = (math.cos(a), -math.sin(a))
    normal = (math.sin(a), math.cos(a))
    x, y, z = top_edge
    cx = x + down[0] * length / 2 - normal[0] * thickness / 2
    cy = y + down[1] * length / 2 - normal[1] * thickness / 2
    return box(name, (round(cx, 4), round(cy, 4), z), (length, thickness, width), material, rot=(0, 0, -slope))


def yard_pieces():
    return [
        box("floor_a", (0, -0.25, 0), (24, 0.5, 24), "materials/map_floor00"),
        box("floor_b", (6, 0.01, 6), (8, 0.02, 8), "materials/map_floor07"),
        box("wall_n", (0, 2, 12), (24, 4, 0.5), "materials/map_wall00"),
        box("wall_s", (0, 2, -12), (24, 4, 0.5), "materials/map_wall00"),
        box("wall_e", (12, 2, 0), (0.5, 4, 24), "materials/map_wall03"),
        box("wall_w", (-12, 2, 0), (0.5, 4, 24), "materials/map_wall03"),
        box("platform", (-7, 1, 6), (6, 2, 8), "materials/map_wall03"),
        ramp("ramp", top_edge=(-4, 2, 6), slope=20, length=6, size=(0.3, 3), material="materials/map_floor02"),
        box("pillar", (4, 1.5, -4), (1, 3, 1), "materials/map_wall00"),
        box("crates", (9, 0.75, -9), (3, 1.5, 3), "materials/map_crate"),
        # A slab against the north wall, low enough that walking under it needs a crouch.
        box("overhang", (-2, 2.3, 10.5), (4, 1, 3), "materials/map_wall00"),
    ]


def yard_breakables():
    return [
        breakable(1, (2, 0.5, 3), "materials/map_crate"),
        breakable(2, (-2, 0.5, -3), "materials/map_crate"),
        breakable(3, (-6, 1.5, -2), "materials/glass", size=(3, 3, 0.1), health=30, gibmodel="glass"),
    ]


def yard_scene():
    pieces = yard_pieces()
    gibs = [
        gib("gib_crate_%d" % i, "crate", (0, -20, 0), s, "materials/map_crate")
        for i, s in enumerate([(0.5, 0.5, 0.1), (0.4, 0.1, 0.6), (0.3, 0.3, 0.3)])
    ] + [
        gib("gib_glass_%d" % i, "glass", (0, -20, 0), s, "materials/glass")
        for i, s in enumerate([(0.6, 0.4, 0.05), (0.3, 0.5, 0.05)])
    ]
    volumes = [
        trigger("trigger_checkpoint", "CFuncTriggerCheckpointSave", (6, 1, -6), (2, 2, 2), targetname="cp_yard"),
        trigger("trigger_gamestart", "CFuncTriggerGameStart", (0, 1, -5), (4, 2, 1)),
        trigger("trigger_spawn", "CFuncTriggerSpawn", (8, 1, 3), (2, 2, 2), triggername="wave_yard"),
        {"name": "trigger_damage", "layer": VOLUME_LAYER, "transform": {"position": [-8, 0.5, -8]},
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [3, 1, 3]},
                        {"type": "CFuncDamage", "damage": 10}]},
        {"name": "trigger_autocrouch", "layer": VOLUME_LAYER, "transform": {"position": [-2, 1, 10.5]},
         "components": [{"type": "BoxCollider", "isTrigger": True, "size": [8, 2, 3]},
                        {"type": "AutoCrouchTrigger"}]},
    ]
    points = [
        # Two checkpoints of one name: the later one is where the player comes back.
        point("info_checkpoint_a", "CInfoCheckpoint", (5, 0.1, -7), 90, basename="cp_yard"),
        point("info_checkpoint_b", "CInfoCheckpoint", (7, 0.1, -7), 180, basename="cp_yard"),
        point("info_spawn_monster_a", "CInfoSpawnMonster", (9, 0, 8), 180, basename="wave_yard", preset=0, health=50),
        point("info_spawn_monster_b", "CInfoSpawnMonster", (6, 0, 9), 180, basename="wave_yard", preset=1, health=50),
    ]
    return {"objects": [
        sun((50, -30, 0)),
        world(pieces),
        *yard_breakables(),
        {"name": "gibs", "children": gibs},
        {"name": "volumes", "children": volumes},
        {"name": "points", "children": points},
        {"name": "LocalSpawn", "transform": {"position": [0, 0.1, -8], "rotation": [0, 20, 0]}},
        # Lying flat, its scale x and y span the map in x and z; never drawn in the world.
        {"name": "overview", "active": False,
         "transform": {"rotation": [90, 0, 0], "scale": [YARD_OVERVIEW_SIZE, YARD_OVERVIEW_SIZE, 1]},
         "components": [{"type": "MeshFilter", "mesh": "Quad"},
                        {"type": "MeshRenderer", "materials": ["materials/radar_yard"]}]},
    ]}


def overview(picture, spec):
    """The radar's overview: lying flat, its scale x and y span the map in x and z, its position is
    the picture's centre; never drawn in the world."""
    (cx, cz), (sx, sz), _ = spec
    return {"name": "overview", "active": False,
            "transform": {"position": [cx, 0, cz], "rotation": [90, 0, 0], "scale": [sx, sz, 1]},
            "components": [{"type": "MeshFilter", "mesh": "Quad"},
                           {"type": "MeshRenderer", "materials": ["materials/" + picture]}]}


def write_overview(root, picture, boxes, size_m, pixels, centre=(0.0, 0.0), height_px=None):
    genlib.draw_png(os.path.join(root, "Textures", picture + ".png"), pixels, height_px or pixels,
                    overview_picture(boxes, size_m, pixels, centre, height_px))
    material = {"shader": "Mobile/Diffuse", "properties": {"_Color": [1, 1, 1, 1], "_MainTex": "Textures/" + picture}}
    genlib.write_json(os.path.join(root, "materials", picture + ".json"), material)


def trigger(name, kind, pos, size, targetname="", triggername=""):
    return {
        "name": name,
        "layer": VOLUME_LAYER,
        "transform": {"position": list(pos)},
        "components": [
            {"type": "BoxCollider", "isTrigger": True, "size": list(size)},
            {"type": kind, "targetname": targetname, "triggername": triggername},
        ],
    }


def point(name, kind, pos, yaw, **fields):
    comp = {"type": kind}
    comp.update(fields)
    return {"name": name, "transform": {"position": list(pos), "rotation": [0, yaw, 0]}, "components": [comp]}


def poligon_pieces():
    return [
        box("floor", (0, -0.25, 0), (40, 0.5, 40), "materials/map_floor00"),
        box("lane_a", (-6, 0.01, 8), (4, 0.02, 24), "materials/map_floor07"),
        box("lane_b", (6, 0.01, 8), (4, 0.02, 24), "materials/map_floor07"),
        box("wall_n", (0, 3, 20), (40, 6, 0.5), "materials/map_wall00"),
        box("wall_s", (0, 3, -20), (40, 6, 0.5), "materials/map_wall00"),
        box("wall_e", (20, 3, 0), (0.5, 6, 40), "materials/map_wall03"),
        box("wall_w", (-20, 3, 0), (0.5, 6, 40), "materials/map_wall03"),
        # The firing line the player starts behind, with a gap to walk through into the arena and
        # its cover; walking through fires the game start and the first wave.
        box("counter", (-4.75, 0.5, -6), (6.5, 1, 0.6), "materials/map_wall03"),
        box("counter_r", (4.75, 0.5, -6), (6.5, 1, 0.6), "materials/map_wall03"),
        box("cover_a", (-10, 1, 4), (2, 2, 2), "materials/map_crate"),
        box("cover_b", (10, 1, 4), (2, 2, 2), "materials/map_crate"),
        box("cover_c", (0, 0.75, 10), (4, 1.5, 1), "materials/map_wall00"),
        box("tower", (14, 2, 14), (3, 4, 3), "materials/map_wall03"),
    ]


def poligon_targets():
    return [breakable(i + 1, (x, 0.5, 16), "materials/map_crate") for i, x in enumerate((-8, -4, 4, 8))]


def poligon_scene():
    pieces = poligon_pieces()
    gibs = [
        gib("gib_crate_%d" % i, "crate", (0, -20, 0), s, "materials/map_crate")
        for i, s in enumerate([(0.5, 0.5, 0.1), (0.4, 0.1, 0.6), (0.3, 0.3, 0.3)])
    ]
    targets = poligon_targets()
    monsters = [
        point("spawn_monster_%s_%d" % (wave, i), "CInfoSpawnMonster", pos, 180, basename=wave, preset=p,
              health=h)
        for wave, spots, p, h in (
            # Bot types: 2 smells the player from anywhere and walks up to strike, 3 runs and hits
            # harder once hurt.
            ("wave1", [(-12, 0.1, 16), (0, 0.1, 17), (12, 0.1, 16)], 2, 100),
            ("wave2", [(-16, 0.1, 12), (16, 0.1, 12), (-6, 0.1, 18), (6, 0.1, 18)], 3, 150),
        )
        for i, pos in enumerate(spots)
    ]
    return {"objects": [
        sun((50, -30, 0)),
        world(pieces),
    ] + targets + [
        {"name": "gibs", "children": gibs},
        {"name": "BotSystem", "components": [{"type": "BotAISystem"}, {"type": "BotsControl"}]},
        trigger("trigger_gamestart", "CFuncTriggerGameStart", (0, 1, -4), (16, 2, 1)),
        trigger("trigger_spawn_wave1", "CFuncTriggerSpawn", (0, 1, -3), (16, 2, 1), triggername="wave1"),
        trigger("trigger_spawn_wave2", "CFuncTriggerSpawn", (0, 1, 8), (36, 2, 1), triggername="wave2"),
        {"name": "monsters", "children": monsters},
        {"name": "LocalSpawn", "transform": {"position": [0, 0.1, -14], "rotation": [0, 0, 0]}},
        overview("radar_vornpoligon", POLIGON_OVERVIEW),
    ]}


DEFRAG_STEPS = [(0, 0, 0), (0, 0.5, 4), (2, 1, 8), (-1, 1.5, 12), (1, 2, 16), (1, 2.5, 21), (-2, 3, 25),
                (0, 3, 30)]


def defrag_pieces():
    pieces = [box("start_pad", (0, -0.25, -3), (6, 0.5, 6), "materials/mat_FLOOR11"),
              box("wall_w", (-8, 4, 14), (0.5, 10, 44), "materials/mat_WALL13"),
              box("wall_e", (8, 4, 14), (0.5, 10, 44), "materials/mat_WALL14")]
    for i, (x, y, z) in enumerate(DEFRAG_STEPS[1:]):
        pieces.append(box("step_%d" % i, (x, y - 0.25, z), (2, 0.5, 2), "materials/mat_FLOOR12"))
    pieces.append(box("finish_pad", (0, 2.75, 34), (6, 0.5, 6), "materials/mat_FLOOR11"))
    return pieces


def defrag_lava():
    lava = box("lava", (0, -3, 14), (16, 0.5, 44), "materials/map_crate")
    lava["components"].append({"type": "BoxCollider", "isTrigger": True, "size": [1, 4, 1]})
    lava["components"].append({"type": "CFuncDamage", "damage": 100})
    lava["layer"] = VOLUME_LAYER
    return lava


def defrag_scene():
    pieces = defrag_pieces()
    checkpoints, saves = [], []
    for i, step in enumerate((3, 6)):
        x, y, z = DEFRAG_STEPS[step]
        name = "cp%d" % (i + 1)
        checkpoints.append(point("checkpoint_%d" % (i + 1), "CInfoCheckpoint", (x, y + 0.1, z), 0, basename=name))
        saves.append(trigger("trigger_checkpoint_%d" % (i + 1), "CFuncTriggerCheckpointSave", (x, y + 1, z),
                             (2, 2, 2), targetname=name))
    lava = defrag_lava()
    return {"objects": [
        sun((55, 20, 0)),
        world(pieces),
        lava,
        {"name": "checkpoints", "children": checkpoints},
        {"name": "triggers", "children": saves + [
            trigger("trigger_finish", "CFuncTriggerGameComplete", (0, 4, 34), (6, 2, 6))]},
        {"name": "object", "children": [point("spawn_player", "CInfoSpawn", (0, 0.1, -3), 0, team=0)]},
        overview("radar_vorndefrag1", DEFRAG_OVERVIEW),
    ]}


CONFIGS = {
    "vornpoligon": ["info_spawn 0 0.1 -14 0", "info_bomb 0 0 12 0"],
    "vorndefrag1": ["info_spawn 0 0.1 -3 0"] + [
        "info_checkpoint %g %g %g 0" % (DEFRAG_STEPS[s][0], DEFRAG_STEPS[s][1] + 0.1, DEFRAG_STEPS[s][2])
        for s in (3, 6)],
}


def main():
    root = genlib.resources()
    scenes = {
        "map_vornmenu": menu_scene("materials/map_floor00", "materials/map_wall00", "materials/map_wall03",
                                   "materials/map_floor07", "materials/map_crate"),
        "map_vornmenuhw22": menu_scene("materials/mat_FLOOR11", "materials/mat_WALL13", "materials/mat_WALL14",
                                       "materials/mat_FLOOR12", "materials/map_crate"),
        "map_yard": yard_scene(),
        "map_vornpoligon": poligon_scene(),
        "map_vorndefrag1": defrag_scene(),
    }
    for name, scene in scenes.items():
        genlib.write_json(os.path.join(root, "scenes", name + ".json"), scene)
    for name, lines in CONFIGS.items():
        folder = os.path.join(root, "maps", name)
        os.makedirs(folder, exist_ok=True)
        with open(os.path.join(folder, name + "_cfg.txt"), "w") as f:
            f.write("\n".join(lines) + "\n")
    write_overview(root, "radar_yard", yard_pieces() + yard_breakables(), YARD_OVERVIEW_SIZE, 128)
    for picture, boxes, ((cx, cz), size, (w, h)) in (
            ("radar_vornpoligon", poligon_pieces() + poligon_targets(), POLIGON_OVERVIEW),
            ("radar_vorndefrag1", defrag_pieces() + [defrag_lava()], DEFRAG_OVERVIEW)):
        write_overview(root, picture, boxes, size, w, (cx, cz), h)


if __name__ == "__main__":
    main()
