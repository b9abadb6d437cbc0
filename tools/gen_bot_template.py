#!/usr/bin/env python3
"""Writes the bot template the offline bot game spawns its bots from.

  resources/prefabs/BotAIExample.json  an object with the bot's brain (BotAI) and its navigation
                                       agent, and a "Meshes" child holding a plain placeholder body
                                       (the brain removes it on spawn; the visible body is made by
                                       the bot game)

Standard library only. Usage: tools/gen_bot_template.py [resources folder]
"""

import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402


def placeholder(name, pos, size):
    return {
        "name": name,
        "transform": {"position": list(pos), "scale": list(size)},
        "components": [
            {"type": "MeshFilter", "mesh": "Cube"},
            {"type": "MeshRenderer", "materials": ["materials/vertex_color"]},
        ],
    }


def template():
    return {
        "name": "BotAIExample",
        "components": [
            {"type": "BotAI", "_update10FPSInterval": 0.1, "_meshesRoot": "BotAIExample/Meshes"},
            {
                "type": "NavMeshAgent",
                "speed": 3.7,
                "acceleration": 100,
                "angularSpeed": 1000,
                "stoppingDistance": 1.1,
                "radius": 0.4,
                "height": 1.9,
                "updateRotation": True,
            },
        ],
        "children": [
            {
                "name": "Meshes",
                "children": [
                    placeholder("Body", (0, 0.9, 0), (0.6, 1.8, 0.4)),
                    placeholder("Nose", (0, 1.6, 0.25), (0.1, 0.1, 0.2)),
                ],
            }
        ],
    }


def main():
    genlib.write_json(os.path.join(genlib.resources(), "prefabs", "BotAIExample.json"), template())


if __name__ == "__main__":
    main()
