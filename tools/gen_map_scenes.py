#!/usr/bin/env python3
"""Writes the built-in map scenes in the JSON scene format.

  resources/scenes/map_vornmenu.json      the menu world: a yard corner with a podium for the menu
                                          character, crates and a lamp post
  resources/scenes/map_vornmenuhw22.json  the same corner in its seasonal (snowy) surfaces
  resources/scenes/map_yard.json          a small classic map: floor, walls, a ramp up to a
                                          platform, a breakable crate with its gib pieces, the
                                          offline spawn point "LocalSpawn" and the radar's
                                          "overview"

The level geometry is a set of boxes under "solid_group_world", joined into one mesh with one
material slot per surface by the MeshGroup component. Standard library only.
Usage: tools/gen_map_scenes.py [resources folder]
"""

import json
import os
import sys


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
    return {"name": "solid_group_world", "components": [{"type": "MeshGroup", "tile": 2.0}], "children": pieces}


def sun(rotation, intensity=1.0):
    return {
        "name": "Sun",
        "transform": {"rotation": list(rotation)},
        "components": [{"type": "Light", "intensity": intensity, "color": [1, 0.97, 0.9, 1]}],
    }


def breakable(index, pos, material):
    return {
        "name": "func_breakable_%d" % index,
        "transform": {"position": list(pos)},
        "components": [
            {"type": "MeshFilter", "mesh": "Cube"},
            {"type": "MeshRenderer", "materials": [material]},
            {"type": "BoxCollider", "size": [1, 1, 1]},
            {"type": "CFuncBreakable", "index": index, "health": 100, "gibmodel": "crate",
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
    return {"objects": [
        sun((45, 140, 0)),
        world(pieces),
        box("crate_a", (6.2, 0.5, 3.2), (1, 1, 1), crate),
        box("crate_b", (6.2, 1.5, 3.2), (1, 1, 1), crate),
        box("crate_c", (7.3, 0.5, 3.6), (1, 1, 1), crate),
        {"name": "CharPlace", "transform": {"position": [4.15, 0, 4.4], "rotation": [0, 315, 0]}},
    ]}


def yard_scene():
    pieces = [
        box("floor_a", (0, -0.25, 0), (24, 0.5, 24), "materials/map_floor00"),
        box("floor_b", (6, 0.01, 6), (8, 0.02, 8), "materials/map_floor07"),
        box("wall_n", (0, 2, 12), (24, 4, 0.5), "materials/map_wall00"),
        box("wall_s", (0, 2, -12), (24, 4, 0.5), "materials/map_wall00"),
        box("wall_e", (12, 2, 0), (0.5, 4, 24), "materials/map_wall03"),
        box("wall_w", (-12, 2, 0), (0.5, 4, 24), "materials/map_wall03"),
        box("platform", (-7, 1, 6), (6, 2, 8), "materials/map_wall03"),
        # 20 degrees up towards the platform's edge at x = -4.
        box("ramp", (-1.3, 0.9, 6), (5.9, 0.3, 3), "materials/map_floor02", rot=(0, 0, 20)),
        box("pillar", (4, 1.5, -4), (1, 3, 1), "materials/map_wall00"),
        box("crates", (9, 0.75, -9), (3, 1.5, 3), "materials/map_crate"),
    ]
    gibs = [
        gib("gib_crate_%d" % i, "crate", (0, -20, 0), s, "materials/map_crate")
        for i, s in enumerate([(0.5, 0.5, 0.1), (0.4, 0.1, 0.6), (0.3, 0.3, 0.3)])
    ]
    return {"objects": [
        sun((50, -30, 0)),
        world(pieces),
        breakable(1, (2, 0.5, 3), "materials/map_crate"),
        breakable(2, (-2, 0.5, -3), "materials/map_crate"),
        {"name": "gibs", "children": gibs},
        {"name": "LocalSpawn", "transform": {"position": [0, 0.1, -8], "rotation": [0, 20, 0]}},
        {"name": "overview", "active": False, "transform": {"scale": [24, 1, 24]}},
    ]}


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    scenes = {
        "map_vornmenu": menu_scene("materials/map_floor00", "materials/map_wall00", "materials/map_wall03",
                                   "materials/map_floor07", "materials/map_crate"),
        "map_vornmenuhw22": menu_scene("materials/mat_FLOOR11", "materials/mat_WALL13", "materials/mat_WALL14",
                                       "materials/mat_FLOOR12", "materials/map_crate"),
        "map_yard": yard_scene(),
    }
    for name, scene in scenes.items():
        text = json.dumps(scene, indent=2)
        with open(os.path.join(root, "scenes", name + ".json"), "w") as f:
            f.write(text + "\n")


if __name__ == "__main__":
    main()
