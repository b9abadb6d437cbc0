// Shakes the control camera: an amplitude that runs down linearly, one random offset a frame.
#pragma once

#include "core/EngineNames.h"

class CamShake {
public:
    static void ResetStatic();
    static float ShakeForce, ShakeSpeed;
    static Vector2 ShakeOffset;
    static void SetCameraShake(float amount, float speed);
    // Once a frame after every update: offsets the camera while force is left, then spends it.
    static void ShakeCamera();
};
