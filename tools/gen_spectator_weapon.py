#!/usr/bin/env python3
"""Adds the spectated player's first-person weapon view to the start scene.

resources/scenes/start.json   only its root "SpectatorWeapon" (the ShooterDeathCam component),
                              placed right after the root "Weapon"

Idempotent: the root is replaced on every run, and the place it takes does not depend on the order
the scene's generators run in. Usage: tools/gen_spectator_weapon.py [resources folder]
"""
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import genlib  # noqa: E402


def patch_scene(scene):
    # Right after Core while there is no "Weapon" yet: tools/gen_impact_effects.py puts that one
    # right after Core, so it lands before this one whichever runs first.
    genlib.place_root(scene, {"name": "SpectatorWeapon", "components": [{"type": "ShooterDeathCam"}]},
                      after=("Weapon", "Core"))


def main():
    genlib.patch_start_scene(genlib.resources(), patch_scene)


if __name__ == "__main__":
    main()
