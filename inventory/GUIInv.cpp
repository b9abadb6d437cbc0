#include "inventory/GUIInv.h"

#include "core/Items.h"
#include "core/Main.h"
#include "engine/ui/Image.h"
#include "inventory/GUIPreview.h"
#include "menus/GUIMain.h"
#include "net/Client.h"
#include "weapons_data/WSkin.h"

std::vector<std::shared_ptr<GameClass::InvItem>> GUIInv::invlist;
std::vector<std::shared_ptr<GameClass::InvItem>> GUIInv::invbundlelist;
std::array<int, 80> GUIInv::wp{};
std::string GUIInv::wpkey;

void GUIInv::ClearItemGameSend() {
    for (auto* list : {&invlist, &invbundlelist}) {
        for (auto& item : *list) {
            if (!item) continue;
            item->gamesend = false;
            if (item->attcfg) item->attcfg->gamesend = false;
            if (item->skincfg) item->skincfg->gamesend = false;
        }
    }
}

bool GUIInv::wpload = false;
bool GUIInv::wplock = false;
bool GUIInv::show = false;

void GUIInv::ResetStatic() {
    invlist.clear();
    invbundlelist.clear();
    wp.fill(0);
    wpkey.clear();
    wpload = false;
    wplock = false;
    show = false;
}

namespace {

constexpr const char* kDefaultWeapons[] = {
    "AK47",     "M4A4",      "AWP",          "GLOCK18",      "USP",     "DEAGLE",  "FIVESEVEN",
    "TEC9",     "SIGP250",   "BERETTA92",    "GALIL",        "FAMAS",   "SIG556",  "AUG",
    "SSCOUT",   "REMING870", "MAG7",         "NOVA",         "XM1014",  "UMP",     "MP7",
    "MP9",      "MAC10",     "P90",          "BIZON",        "M249",    "NEGEV",   "KNIFECT",
    "KNIFETER", "HEGRENADE", "FLASHGRENADE", "SMOKEGRENADE", "SCARSSR", "VINTOREZ"};

void AddWeapon(std::string_view name) {
    GUIInv::AddItem(0, Items::GetItemID(name), GameClass::InvItem::kBuiltInUid, 0, "_", 0);
}

void AddCharacterSkins(int first, std::string_view signature) {
    for (int id : {first, first + 1})
        GUIInv::AddItem(1, id, GameClass::InvItem::kBuiltInUid, 1, signature, -1);
}

}  // namespace

std::shared_ptr<GameClass::InvItem> GUIInv::AddItem(int type, int id, int uid, int menu,
                                                    std::string_view signature, int category) {
    for (const auto& it : invlist)
        if (it && it->isDublicate(type, id, uid)) return nullptr;
    auto item = std::make_shared<GameClass::InvItem>(type, id, uid, menu, std::string(signature), category);
    if (type == 0) {
        if (id < 0 || id >= Items::MAX_ITEMS || !Items::iteminfo[static_cast<size_t>(id)]) return nullptr;
        item->info = Items::iteminfo[static_cast<size_t>(id)];
    }
    // A weapon skin stands for the weapon it is made for.
    if (category == 1 && id >= 0 && static_cast<size_t>(id) < WSkin::skin.size() &&
        WSkin::skin[static_cast<size_t>(id)])
        item->info = WSkin::skin[static_cast<size_t>(id)]->it;
    invlist.push_back(item);
    return item;
}

std::shared_ptr<GameClass::InvItem> GUIInv::GetItem(int cat, int itemid) {
    for (const auto& it : invlist)
        if (it && it->cat == cat && it->id == itemid) return it;
    return nullptr;
}

std::shared_ptr<GameClass::InvItem> GUIInv::GetItemWeapon(int cat, int itemid) {
    for (const auto& it : invlist) {
        if (!it || it->cat != cat) continue;
        if (cat == 0 && it->id == itemid) return it;
        if (cat == 1 && it->info && it->info->id == itemid) return it;
    }
    return nullptr;
}

std::shared_ptr<GameClass::InvItem> GUIInv::GetItemSkin(GameClass::InvItem* item) {
    if (!item || !item->info) return nullptr;
    const int skin = Prefs::GetInt(
        "qvx_inv_weaponskin_wid" + std::to_string(item->info->id) + "_" + std::to_string(Main::gid), 0);
    if (!item->skincfg) item->skincfg = std::make_shared<GameClass::SkinConfig>();
    item->skincfg->skinid = skin;
    return GetItem(1, skin);
}

void GUIInv::SendBundles() {
    if (!Client::cs) return;
    for (const auto& it : invbundlelist) Client::cs->send_itemdata(it.get());
}

void GUIInv::AddBundleItem(int type, int uid, int category, int item, std::string_view signature) {
    for (const auto& it : invbundlelist)
        if (it && it->isDublicate(type, item, uid)) return;
    invbundlelist.push_back(
        std::make_shared<GameClass::InvItem>(type, item, uid, 0, std::string(signature), category));
}

void GUIInv::ClearInvItems() {
    std::erase_if(invlist, [](const auto& it) { return !it || it->type >= 2; });
}

void GUIInv::AddDefaultItems() {
    for (const char* name : kDefaultWeapons) AddWeapon(name);
    AddCharacterSkins(0, "_");
}

void GUIInv::AddPrimeItems() {
    AddCharacterSkins(2, "PRIME");
    AddWeapon("KARAMBIT");
}

void GUIInv::AddBundle0Items() {
    AddWeapon("GUT");
    AddCharacterSkins(4, "STARTER");
}

void GUIInv::AddBundle1Items() {
    AddWeapon("NAVAJA");
    AddCharacterSkins(6, "ASSAULT");
}

void GUIInv::AddBundle2Items() {
    AddWeapon("HUNTSMAN");
    AddCharacterSkins(8, "WONDER");
}

void GUIInv::AddBundle3Items() {
    AddCharacterSkins(10, "FORCES");
}

// Which level unlocks which weapon comes with the weapon progress of the inventory.
void GUIInv::AddUWeapons(bool) {}

void GUIInv::SelectItem(int id) {
    for (const auto& it : invlist) {
        if (it && it->type == 0 && it->id == id) {
            GUIPreview::SetPreview(1, it, 0);
            return;
        }
    }
}
// The shown list comes with the inventory screen; nothing to reorder yet.
void GUIInv::SetItemsAscendingOrder(bool) {}
void GUIInv::SetItemsGrouping(bool) {}
void GUIInv::SetItemsRarityOrder(int) {}
void GUIInv::ItemsSortTest(int) {}

void GUIInv::SetActive(bool val) {
    show = val;
    if (GameObject* go = GameObject::Find("CanvasMenu/Image", true))
        if (auto* image = go->GetComponent<engine::Image>()) image->fillAmount = 1.0f;
    if (Main::goEventSystem) Main::goEventSystem->SetActive(val);
    if (val && Main::OptimizedInventory) GUIMain::HideBackgroundScene();
}
