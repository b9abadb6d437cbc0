// Holder of the weapon data, added to the Core root at start-up.
#pragma once

#include "core/EngineNames.h"

class WeaponDataHandler : public Component {
public:
    static WeaponDataHandler* Instance;
    void Init();
    void OnDestroy() override;
};
