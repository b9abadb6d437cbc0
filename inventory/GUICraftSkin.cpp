#include "inventory/GUICraftSkin.h"

GUICraftSkin* GUICraftSkin::cs = nullptr;

static engine::ComponentType<GUICraftSkin> kGUICraftSkinType("GUICraftSkin");

void GUICraftSkin::Awake() {
    cs = this;
}

void GUICraftSkin::OnDestroy() {
    if (cs == this) cs = nullptr;
}

// The skin table and the preview of the new entry come with the crafting screen.
void GUICraftSkin::FinishCraft(int skin) {
    Debug::Logf("craft finished: skin {}", skin);
}
