// A falling debris piece of a destroyed box of blocks. When it lands on the local player it
// reports fall damage once: three per block it holds per unit fallen (at least one unit), capped
// at 200.
#pragma once

#include "core/EngineNames.h"
#include "engine/physics/Collider.h"

class VDestr : public Component {
public:
    int blockcount = 0;  // destroyed cells it stands for
    float startheight = 0;
    bool used = false;

    void Awake() override;
    void OnTriggerEnter(engine::Collider* other) override;
    // The damage of a piece of `blockcount` blocks that fell `fall` units; 0 reports nothing.
    static int FallDamage(float fall, int blockcount);
};
