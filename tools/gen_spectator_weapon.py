#!/usr/bin/env python3
"""Adds the spectated player's first-person weapon view to the start scene.

resources/scenes/start.json   only its root "SpectatorWeapon" (the ShooterDeathCam component),
                              placed right after the root "Weapon"

Idempotent: the root is replaced on every run, and the place it takes does not depend on the order
the scene's generators run in.
"""
import json
import os
import sys


def patch_scene(path):
    with open(path, encoding="utf-8") as f:
        scene = json.load(f)
    roots = [o for o in scene["objects"] if o["name"] != "SpectatorWeapon"]
    names = [o["name"] for o in roots]
    at = names.index("Weapon") + 1 if "Weapon" in names else len(roots)
    roots.insert(at, {"name": "SpectatorWeapon", "components": [{"type": "ShooterDeathCam"}]})
    scene["objects"] = roots
    with open(path, "w", encoding="utf-8") as f:
        f.write(json.dumps(scene, indent=2, ensure_ascii=False) + "\n")


def main():
    root = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "resources")
    patch_scene(os.path.join(root, "scenes", "start.json"))


if __name__ == "__main__":
    main()
