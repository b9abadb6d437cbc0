// The skin crafting screen; present only while it is open.
#pragma once

#include "core/EngineNames.h"

class GUICraftSkin : public Component {
public:
    static GUICraftSkin* cs;

    void Awake() override;
    void OnDestroy() override;

    // Previews the inventory entry of the crafted skin.
    void FinishCraft(int skin);
};
