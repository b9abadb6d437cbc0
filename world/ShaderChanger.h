// Material quality: when the quality switch asks for it, the world's and the item models' materials
// go to the lit standard shader. The switch is 0 from start-up, which changes nothing.
#pragma once

#include "core/EngineNames.h"

class ShaderChanger {
public:
    // After a map load: SetStandard() unless the material quality is 0.
    static void AutoChange();
    // For a built first-person arm: SetStandard(go) unless the material quality is 0.
    static void AutoChange(GameObject* go);
    // The world object's materials and every item model's material to the standard shader.
    static void SetStandard();
    // The material of the object's mesh display to the standard shader.
    static void SetStandard(GameObject* go);
    // The low-quality look; nothing to change.
    static void SetMobile() {}
};
