/*
 * Keeps the registered skin panel and the weapon it is open for. A delayed start waits in a
 * coroutine that ends in SetActive, which stores the item on opening and drops it on closing.
 */
#include "inventory/GUIPrevProSkin.h"

GUIPrevProSkin* GUIPrevProSkin::cs = nullptr;
std::shared_ptr<GameClass::InvItem> GUIPrevProSkin::stored_item;

static engine::ComponentType<GUIPrevProSkin> kGUIPrevProSkinType("GUIPrevProSkin");

void GUIPrevProSkin::Awake() {
    cs = this;
}

void GUIPrevProSkin::OnDestroy() {
    // A newer panel that has registered itself in the meantime stays registered.
    if (cs == this) cs = nullptr;
}

Routine GUIPrevProSkin::cSetActive(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip) {
    for (int i = 0; i < frameskip; ++i) co_await WaitEndOfFrame();
    SetActive(val, std::move(item));
}

void GUIPrevProSkin::SetActiveDelay(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip) {
    StartCoroutine(cSetActive(val, std::move(item), frameskip), "cSetActive");
}

void GUIPrevProSkin::SetActive(int val, std::shared_ptr<GameClass::InvItem> item) {
    if (val != 0)
        stored_item = std::move(item);
    else
        stored_item.reset();
}
