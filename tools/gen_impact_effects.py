#!/usr/bin/env python3
"""Writes the impact-effect content of a match: bullet holes, blood decals, the debris puff used for
blood and impact smoke, the pistol shell casing and the tracer line material.

  resources/effects/bullethole.png   32 x 32, a dark hole with a scorched rim on transparent
  resources/effects/blood.png        64 x 64, a red splat with droplets on transparent
  resources/effects/puff.png         32 x 32, a soft white disc (particles take their colour)
  resources/materials/bullethole.json, blood_decal.json, debris_puff.json, shell_brass.json,
                      grenade_predict.json
  resources/prefabs/BulletHole.json  one quad, 1 x 1 unit, facing along the object's z axis
  resources/prefabs/Blood.json       the same with the splat
  resources/prefabs/debris_smoke.json  a one-shot burst of soft particles
  resources/prefabs/ShellPistol.json   a small brass box with a collider
  resources/scenes/start.json        only its root "Weapon": the first-person weapon (Shooter) and the
                                     timed clean-up list (GOC), placed after "Core"

Deterministic: the same files on every run. Usage: tools/gen_impact_effects.py [resources-dir]
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402
from genlib import channel  # noqa: E402


def hole(size=32):
    c = (size - 1) / 2.0
    img = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c) / (size / 2.0)
            if d < 0.38:
                col, a = (12, 10, 9), 1.0
            elif d < 0.62:
                t = (d - 0.38) / 0.24
                col, a = (40 + 30 * t, 34 + 24 * t, 28 + 18 * t), 1.0 - 0.55 * t
            elif d < 0.95:
                t = (d - 0.62) / 0.33
                col, a = (70, 60, 48), 0.45 * (1.0 - t)
            else:
                col, a = (0, 0, 0), 0.0
            row.append((channel(col[0]), channel(col[1]), channel(col[2]), channel(a * 255)))
        img.append(row)
    return img


def blood(size=64):
    rnd = random.Random(48)
    blobs = [(size / 2.0, size / 2.0, size * 0.2)]
    for _ in range(14):
        ang = rnd.uniform(0, 2 * math.pi)
        dist = rnd.uniform(0.12, 0.42) * size
        blobs.append((size / 2.0 + math.cos(ang) * dist, size / 2.0 + math.sin(ang) * dist,
                      rnd.uniform(0.02, 0.07) * size))
    img = []
    for y in range(size):
        row = []
        for x in range(size):
            cover = 0.0
            for bx, by, r in blobs:
                d = math.hypot(x - bx, y - by) / r
                cover = max(cover, 1.0 - d)
            a = min(1.0, max(0.0, cover * 3.0))
            shade = 0.55 + 0.45 * min(1.0, cover * 2.0)
            row.append((channel(150 * shade), channel(8 * shade), channel(6 * shade), channel(a * 230)))
        img.append(row)
    return img


def puff(size=32):
    c = (size - 1) / 2.0
    img = []
    for y in range(size):
        row = []
        for x in range(size):
            d = math.hypot(x - c, y - c) / (size / 2.0)
            a = max(0.0, 1.0 - d) ** 1.5
            row.append((255, 255, 255, channel(a * 255)))
        img.append(row)
    return img


def quad_template(name, material):
    return {
        "name": name,
        "components": [],
        "children": [{
            "name": "decal",
            "transform": {"position": [0.0, 0.0, 0.0]},
            "components": [
                {"type": "MeshFilter", "mesh": "Quad"},
                {"type": "MeshRenderer", "materials": [material]},
            ],
            "children": [],
        }],
    }


def particle_material(texture):
    props = {"_TintColor": [0.5, 0.5, 0.5, 0.5]}
    if texture:
        props["_MainTex"] = texture
    return {"shader": "Particles/Alpha Blended", "properties": props}


def patch_scene(scene):
    genlib.place_root(scene, {"name": "Weapon", "components": [{"type": "Shooter"}, {"type": "GOC"}]}, after="Core")


def main():
    root = genlib.resources()
    genlib.write_png(os.path.join(root, "effects", "bullethole.png"), 32, 32, hole())
    genlib.write_png(os.path.join(root, "effects", "blood.png"), 64, 64, blood())
    genlib.write_png(os.path.join(root, "effects", "puff.png"), 32, 32, puff())

    mats = os.path.join(root, "materials")
    genlib.write_json(os.path.join(mats, "bullethole.json"), particle_material("effects/bullethole"))
    genlib.write_json(os.path.join(mats, "blood_decal.json"), particle_material("effects/blood"))
    genlib.write_json(os.path.join(mats, "debris_puff.json"), particle_material("effects/puff"))
    genlib.write_json(os.path.join(mats, "grenade_predict.json"), particle_material(None))
    genlib.write_json(os.path.join(mats, "shell_brass.json"),
               {"shader": "Mobile/Diffuse", "properties": {"_Color": [0.85, 0.65, 0.25, 1]}})

    prefabs = os.path.join(root, "prefabs")
    genlib.write_json(os.path.join(prefabs, "BulletHole.json"), quad_template("BulletHole", "materials/bullethole"))
    genlib.write_json(os.path.join(prefabs, "Blood.json"), quad_template("Blood", "materials/blood_decal"))
    genlib.write_json(os.path.join(prefabs, "debris_smoke.json"), {
        "name": "debris_smoke",
        "components": [{
            "type": "ParticleSystem",
            "duration": 1.0,
            "loop": False,
            "startLifetime": 0.5,
            "startSpeed": 0.6,
            "startSize": 1.0,
            "gravityModifier": -0.05,
            "maxParticles": 16,
            "rateOverTime": 0.0,
            "bursts": [{"time": 0.0, "count": 10}],
            "shape": 0,
            "shapeRadius": 0.1,
            "simulationSpace": 1,
            "materials": ["materials/debris_puff"],
        }],
        "children": [],
    })
    genlib.patch_start_scene(root, patch_scene)
    genlib.write_json(os.path.join(prefabs, "ShellPistol.json"), {
        "name": "ShellPistol",
        "transform": {"scale": [0.012, 0.012, 0.03]},
        "components": [
            {"type": "MeshFilter", "mesh": "Cube"},
            {"type": "MeshRenderer", "materials": ["materials/shell_brass"]},
            {"type": "BoxCollider", "size": [1, 1, 1]},
        ],
        "children": [],
    })


if __name__ == "__main__":
    main()
