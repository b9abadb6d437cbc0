#!/usr/bin/env python3
"""Writes the laser sight's two templates and the dot's material.

  resources/prefabs/LaserDot.json     the dot: an empty root the weapon scales uniformly by range,
                                      with a thin red tile as its child so that it shows from
                                      either side of the surface it sits on
  resources/materials/laser_dot.json  the tile's unlit, additive red
  resources/prefabs/ui/Meters.json    the range read-out: one centred text line, "--m" until the
                                      beam meets something

Deterministic: the same files on every run. Usage: tools/gen_laser_sight.py [resources-dir]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402


def main():
    root = genlib.resources()
    genlib.write_json(os.path.join(root, "materials", "laser_dot.json"), {
        "shader": "Particles/Additive",
        "properties": {"_TintColor": [1.0, 0.1, 0.1, 0.9]},
    })
    genlib.write_json(os.path.join(root, "prefabs", "LaserDot.json"), {
        "name": "LaserDot",
        "components": [],
        "children": [{
            "name": "dot",
            "transform": {"scale": [0.1, 0.1, 0.005]},
            "components": [
                {"type": "MeshFilter", "mesh": "Cube"},
                {"type": "MeshRenderer", "materials": ["materials/laser_dot"]},
            ],
            "children": [],
        }],
    })
    genlib.write_json(os.path.join(root, "prefabs", "ui", "Meters.json"), {
        "name": "Meters",
        "layer": 5,
        "rect": {
            "anchorMin": [0.5, 0.5],
            "anchorMax": [0.5, 0.5],
            "pivot": [0.5, 0.5],
            "anchoredPosition": [0, -260],
            "sizeDelta": [200, 30],
        },
        "components": [{
            "type": "Text",
            "text": "--m",
            "fontSize": 20,
            "alignment": 4,
            "raycastTarget": False,
            "color": [1.0, 0.25, 0.25, 0.9],
        }],
        "children": [],
    })


if __name__ == "__main__":
    main()
