// Switches a scene between a free-flying camera and a walking player. The four objects are set in
// the scene; the fly camera is chosen on the first frame.
#pragma once

#include "core/EngineNames.h"

class VoxelPlayer : public Component {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static VoxelPlayer* Instance;

    Ref<GameObject> FlyCamera, PlayerMain, PlayerCamera, PlayerController;

    // Hides the player and makes the fly camera, put where the player camera was, the viewer.
    void SetActiveFly();
    // Hides the fly camera and makes the player camera, put where the fly camera was, the viewer.
    void SetActivePlayer();

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    bool started = false;
};
