// The skin crafting screen; present only while it is open.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "core/InvItem.h"

class GUICraftSkin : public Component {
public:
    static GUICraftSkin* cs;
    // The stack of like skins the panel was opened on.
    std::shared_ptr<GameClass::InvStackItem> SelectedStack;

    void Awake() override;
    void OnDestroy() override;

    // Previews the inventory entry of the crafted skin.
    void FinishCraft(int skin);
};
