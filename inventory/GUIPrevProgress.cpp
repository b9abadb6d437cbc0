#include "inventory/GUIPrevProgress.h"

GUIPrevProgress* GUIPrevProgress::cs = nullptr;

static engine::ComponentType<GUIPrevProgress> kGUIPrevProgressType("GUIPrevProgress");

void GUIPrevProgress::Awake() {
    cs = this;
}

void GUIPrevProgress::OnDestroy() {
    if (cs == this) cs = nullptr;
}

// The capture and the blur come with the screen's picture; until then there is nothing to remove.
void GUIPrevProgress::ReturnAttach() {}
