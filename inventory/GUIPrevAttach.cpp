#include "inventory/GUIPrevAttach.h"

#include <fmt/format.h>

#include "core/Items.h"
#include "core/Main.h"

namespace {

std::string SlotKey(int itemid, int slot) {
    return fmt::format("qv_inv_{}_{}_{}", itemid, slot, Main::gid);
}

}  // namespace

GUIPrevAttach* GUIPrevAttach::cs = nullptr;
std::shared_ptr<GameClass::InvItem> GUIPrevAttach::stored_item;

static engine::ComponentType<GUIPrevAttach> kGUIPrevAttachType("GUIPrevAttach");

void GUIPrevAttach::Awake() {
    cs = this;
}

void GUIPrevAttach::OnDestroy() {
    if (cs == this) cs = nullptr;
}

Routine GUIPrevAttach::cSetActive(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip) {
    for (int i = 0; i < frameskip; ++i) co_await WaitEndOfFrame();
    SetActive(val, std::move(item));
}

void GUIPrevAttach::SetActiveDelay(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip) {
    StartCoroutine(cSetActive(val, std::move(item), frameskip), "cSetActive");
}

// The slot panels, lines and stat bars come with the editor's own screen; the item it is open for
// and the store on closing are what the preview relies on now.
void GUIPrevAttach::SetActive(int val, std::shared_ptr<GameClass::InvItem> item) {
    if (val != 0) {
        stored_item = std::move(item);
        return;
    }
    LocalSave(stored_item.get());
    stored_item.reset();
}

GameClass::AttachConfig GUIPrevAttach::LocalLoadConfig(int itemid, int localid) {
    GameClass::AttachConfig config;
    for (int k = 0; k < 5; ++k) {
        int id = Prefs::GetInt(SlotKey(itemid, k), 0);
        // Attachment categories are 1 (muzzle) to 5 (stock).
        if (localid != 0 && id > 0) id = id + 1 - Items::catoffset[static_cast<size_t>(k + 1)];
        config.aid[static_cast<size_t>(k)] = id;
    }
    return config;
}

void GUIPrevAttach::LocalLoad(GameClass::InvItem* item) {
    if (!item) return;
    if (!item->attcfg) item->attcfg = std::make_shared<GameClass::AttachConfig>();
    for (int k = 0; k < 5; ++k)
        item->attcfg->aid[static_cast<size_t>(k)] = Prefs::GetInt(SlotKey(item->id, k), 0);
    const std::string seen = fmt::format("qv_inv_{}_new_{}", item->id, Main::gid);
    if (!Prefs::HasKey(seen)) Prefs::SetInt(seen, 1);
}

void GUIPrevAttach::LocalSave(const GameClass::InvItem* item) {
    if (!item || !item->attcfg) return;
    for (int k = 0; k < 5; ++k)
        Prefs::SetInt(SlotKey(item->id, k), item->attcfg->aid[static_cast<size_t>(k)]);
}
