// The two full-screen camera effects of a match: a blur and a colour correction whose saturation
// greys the world out behind the in-match menu. An effect destroyed with its camera counts as none.
#pragma once

#include "core/EngineNames.h"
#include "engine/render/ImageEffects.h"

class PostEffects {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static bool enabled;
    static Ref<engine::BlurEffect> blur;
    static Ref<engine::ColorCorrectionEffect> ccc;

    // On: adds a switched-off blur to the camera's object unless there is one; off: removes it.
    static void SetBlur(bool on, GameObject* camera);
    static void EnableBlur(bool on);
    // On: adds a switched-off, neutral colour correction unless there is one; off: removes it.
    static void SetCCC(bool on, GameObject* camera);
    // Switches the colour correction on with that saturation; nothing without one.
    static void EnableCCC(float saturation);
    // Removes both effects.
    static void Clear();
};
