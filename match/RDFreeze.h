// Ice on a fresh ragdoll: shortly after it spawns its bones stop in mid-fall and its look turns light
// blue; a moment later they fall on and the look goes back to white.
#pragma once

#include <array>

#include "core/EngineNames.h"

class RDFreeze : public Component {
public:
    std::array<GameObject*, 16> _set{};
    bool bfreeze = false, bunfreeze = false;
    float tFreeze = 0, tUnFreeze = 0;
    Ref<GameObject> goModel;
    Color blue{0.39f, 0.78f, 1, 1};
    Color def{1, 1, 1, 1};
    Vector3 vel;

    void Start() override;
    void Update() override;

private:
    void SetColor(const Color& c);
};
