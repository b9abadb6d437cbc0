#include "inventory/GUIPrevCase.h"

#include "inventory/GUIPreview.h"

static engine::ComponentType<GUIPrevCase> kGUIPrevCaseType("GUIPrevCase");

void GUIPrevCase::Awake() {
    GUIPreview::csPrevCase = this;
}

void GUIPrevCase::OnDestroy() {
    if (GUIPreview::csPrevCase == this) GUIPreview::csPrevCase = nullptr;
}

// The roll's animation comes with the case screen; the item it ends on is kept for it.
void GUIPrevCase::StartRoll(int id) {
    rollid = id;
}
