#!/usr/bin/env python3
"""Writes the floor ring of power-ups that fly to the floor.

  resources/prefabs/powerups/powerup_base_line.json  four thin bars framing a square, flat on the
                                                     object's local XZ plane, the floor of a resting
                                                     model, about 0.7 units
                                                     across once scaled by 50 on a 0.0235 model
  resources/materials/powerup_base_line.json         its unlit glowing colour

Standard library only. Usage: tools/gen_drop_models.py [resources folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402


def bar(name, pos, size):
    return {
        "name": name,
        "transform": {"position": list(pos), "scale": list(size)},
        "components": [
            {"type": "MeshFilter", "mesh": "Cube"},
            {"type": "MeshRenderer", "materials": ["materials/powerup_base_line"]},
        ],
    }


def ring():
    h, w, t = 0.28, 0.6, 0.02
    return {
        "name": "powerup_base_line",
        "children": [
            bar("line_n", (0, 0, h), (w, t, t)),
            bar("line_s", (0, 0, -h), (w, t, t)),
            bar("line_e", (h, 0, 0), (t, t, w)),
            bar("line_w", (-h, 0, 0), (t, t, w)),
        ],
    }


def main():
    root = genlib.resources()
    files = {
        os.path.join(root, "prefabs", "powerups", "powerup_base_line.json"): ring(),
        os.path.join(root, "materials", "powerup_base_line.json"): MATERIAL,
    }
    for path, data in files.items():
        genlib.write_json(path, data)


MATERIAL = {"shader": "Unlit/Color", "properties": {"_Color": [0.3, 1.0, 0.6, 1.0]}}

if __name__ == "__main__":
    main()
