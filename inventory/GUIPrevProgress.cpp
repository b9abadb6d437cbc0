#include "inventory/GUIPrevProgress.h"

GUIPrevProgress* GUIPrevProgress::cs = nullptr;
std::shared_ptr<GameClass::InvItem> GUIPrevProgress::stored_item;

static engine::ComponentType<GUIPrevProgress> kGUIPrevProgressType("GUIPrevProgress");

void GUIPrevProgress::Awake() {
    cs = this;
}

void GUIPrevProgress::OnDestroy() {
    if (cs == this) cs = nullptr;
}

Routine GUIPrevProgress::cSetActive(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip) {
    for (int i = 0; i < frameskip; ++i) co_await WaitEndOfFrame();
    SetActive(val, std::move(item));
}

void GUIPrevProgress::SetActiveDelay(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip) {
    StartCoroutine(cSetActive(val, std::move(item), frameskip), "cSetActive");
}

void GUIPrevProgress::SetActive(int val, std::shared_ptr<GameClass::InvItem> item) {
    if (!show) return;
    if (val != 0)
        stored_item = std::move(item);
    else
        stored_item.reset();
}

// The capture and the blur come with the screen's picture; until then there is nothing to remove.
void GUIPrevProgress::ReturnAttach() {}
