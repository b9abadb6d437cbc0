// Footsteps of every player, local or remote: a step sound each time the player has walked a step
// length on the ground, from the hard or the soft set by the material under the feet. The clips
// are loaded once at start-up and again on demand when one was missing.
#pragma once

#include <array>
#include <memory>

#include "engine/audio/AudioClip.h"

namespace GameClass {
class PlayerData;
}

class PlayerAudio {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static std::array<std::shared_ptr<engine::AudioClip>, 4> concrete, swamp;

    // Loads the footstep clips.
    static void Init();
    // Plays the player's next step when it is on the ground and has walked far enough. The position
    // is taken from the player itself; the arguments are kept for the callers.
    static void UpdateAudio(GameClass::PlayerData* p, float x, float y, float z);
    // Ground kind under the point: 0 hard, 1 soft (a mesh material with "L" as fifth character).
    static int GetMaterialDown(float x, float y, float z);

private:
    static std::shared_ptr<engine::AudioClip> Clip(int kind, int index);
};
