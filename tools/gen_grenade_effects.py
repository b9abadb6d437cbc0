#!/usr/bin/env python3
"""Writes the grenade effect templates: the blast, the smoke cloud and eight fireworks, all particle
bursts on the soft puff material.

  resources/FireExplosion.json                  an orange burst with a dark smoke tail
  resources/prefabs/smoke/SmokeExplode.json     a slow grey cloud that lingers
  resources/fireworks/fireworks_0..7.json       coloured bursts, one colour and spread each
  resources/prefabs/Bounce.json                 the throw preview's bounce marker, a thin yellow tile

Deterministic: the same files on every run. Usage: tools/gen_grenade_effects.py [resources-dir]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402


def burst(name, colour, count, speed, size, lifetime, gravity, loop=False, duration=1.0, rate=0.0):
    return {
        "type": "ParticleSystem",
        "duration": duration,
        "loop": loop,
        "startLifetime": lifetime,
        "startSpeed": speed,
        "startSize": size,
        "startColor": colour,
        "gravityModifier": gravity,
        "maxParticles": max(count, 64),
        "rateOverTime": rate,
        "bursts": [{"time": 0.0, "count": count}],
        "shape": 0,
        "shapeRadius": 0.2,
        "simulationSpace": 1,
        "materials": ["materials/debris_puff"],
    }


FIREWORK_COLOURS = [
    [1.0, 0.2, 0.2, 1], [0.2, 1.0, 0.3, 1], [0.3, 0.5, 1.0, 1], [1.0, 0.9, 0.2, 1],
    [1.0, 0.3, 0.9, 1], [0.2, 0.9, 1.0, 1], [1.0, 0.6, 0.1, 1], [0.9, 0.9, 0.9, 1],
]


def main():
    root = genlib.resources()
    genlib.write_json(os.path.join(root, "FireExplosion.json"), {
        "name": "FireExplosion",
        "components": [burst("fire", [1.0, 0.55, 0.15, 1], 40, 2.5, 0.6, 0.6, -0.1)],
        "children": [{
            "name": "smoke",
            "components": [burst("smoke", [0.2, 0.2, 0.2, 0.8], 20, 0.8, 0.9, 1.6, -0.05)],
            "children": [],
        }],
    })
    genlib.write_json(os.path.join(root, "prefabs", "smoke", "SmokeExplode.json"), {
        "name": "SmokeExplode",
        "components": [burst("smoke", [0.6, 0.6, 0.6, 0.9], 48, 0.35, 1.2, 12.0, -0.01,
                             loop=False, duration=12.0, rate=4.0)],
        "children": [],
    })
    genlib.write_json(os.path.join(root, "prefabs", "Bounce.json"), {
        "name": "Bounce",
        "transform": {"scale": [0.3, 0.3, 0.02]},
        "components": [
            {"type": "MeshFilter", "mesh": "Cube"},
            {"type": "MeshRenderer", "materials": ["materials/grenade_predict"]},
        ],
        "children": [],
    })
    for i, colour in enumerate(FIREWORK_COLOURS):
        genlib.write_json(os.path.join(root, "fireworks", "fireworks_%d.json" % i), {
            "name": "fireworks_%d" % i,
            "components": [burst("spark", colour, 60 + 8 * i, 3.0 + 0.3 * i, 0.25, 1.8, 0.3)],
            "children": [],
        })


if __name__ == "__main__":
    main()
