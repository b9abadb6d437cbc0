/*
 * Keeps the static lists of owned items and works out look-ups, display names and weapon unlocks
 * from them. AddItem is the way into the main list: it refuses duplicates and also files weapon
 * skins into stacks, and AddUWeapons feeds it the variants that stored levels unlock. Type and
 * category are separate numbers: names and clearing go by type, look-ups mostly by category. A
 * character skin has type 1 but category -1, while category 1 means a weapon skin, so the two must
 * not be swapped.
 */
#include "inventory/GUIInv.h"

#include <fmt/format.h>

#include "core/Items.h"
#include "core/Main.h"
#include "core/WeaponSkin.h"
#include "engine/ui/Image.h"
#include "inventory/Case.h"
#include "inventory/GUICraftSkin.h"
#include "inventory/GUIPrevAttach.h"
#include "inventory/GUIPreview.h"
#include "menus/GUIMain.h"
#include "net/Client.h"
#include "weapons_data/WSkin.h"

using GameClass::InvItem;
using GameClass::InvStackItem;

GUIInv* GUIInv::cs = nullptr;
std::vector<std::shared_ptr<InvItem>> GUIInv::invitemlist;
std::vector<std::shared_ptr<InvStackItem>> GUIInv::invstacklist;
std::vector<std::shared_ptr<InvItem>> GUIInv::invbundlelist;
std::array<int, 80> GUIInv::wp{};
std::string GUIInv::wpkey;
bool GUIInv::wpload = false;
bool GUIInv::wplock = false;
bool GUIInv::show = false;
int GUIInv::menu = 0;
bool GUIInv::m_ItemsAscendingOrder = true;
bool GUIInv::m_ItemsGrouping = false;
int GUIInv::m_ItemsRarityOrder = 0;
const std::array<const char*, 16> GUIInv::skinname = {
    "SAS", "LEET", "SPETSNAZ", "HAZMAT", "GSG", "GUERRILLA", "MAE", "ARCTIC",
    "AVA", "MIL",  "GHAT",     "BOPE",   "R12", "R13",       "R14", "R15"};
// Even ids are team 0 and odd ids team 1, so each pair that AddCharacterSkins grants has one skin
// for either team.
const std::array<int, 16> GUIInv::skinteam = {0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1, 0, 1};

static engine::ComponentType<GUIInv> kGUIInvType("GUIInv");

// Repeats the initial values of the definitions above. A static added there but not here would
// carry its value into the next start.
void GUIInv::ResetStatic() {
    cs = nullptr;
    invitemlist.clear();
    invstacklist.clear();
    invbundlelist.clear();
    wp.fill(0);
    wpkey.clear();
    wpload = false;
    wplock = false;
    show = false;
    menu = 0;
    m_ItemsAscendingOrder = true;
    m_ItemsGrouping = false;
    m_ItemsRarityOrder = 0;
}

void GUIInv::Awake() {
    cs = this;
}

void GUIInv::Start() {
    AddDefaultItems();
}

void GUIInv::OnDestroy() {
    // Only the instance pointer goes; the static lists stay for the next component.
    if (cs == this) cs = nullptr;
}

namespace {

constexpr const char* kDefaultWeapons[] = {
    "AK47",     "M4A4",      "AWP",          "GLOCK18",      "USP",     "DEAGLE",  "FIVESEVEN",
    "TEC9",     "SIGP250",   "BERETTA92",    "GALIL",        "FAMAS",   "SIG556",  "AUG",
    "SSCOUT",   "REMING870", "MAG7",         "NOVA",         "XM1014",  "UMP",     "MP7",
    "MP9",      "MAC10",     "P90",          "BIZON",        "M249",    "NEGEV",   "KNIFECT",
    "KNIFETER", "HEGRENADE", "FLASHGRENADE", "SMOKEGRENADE", "SCARSSR", "VINTOREZ"};

// The variant each weapon unlocks, and the level that unlocks it.
struct Unlock {
    int weapon;
    int level;
    int variant;
    bool orAbove;  // unlocked at that level or any higher one
};
// Each weapon has one row, and GetUnlockedWeapon stops at the first row that matches, so a second
// row for the same weapon would not be reached.
constexpr Unlock kUnlocks[] = {
    {1, 15, 32, false},  {2, 10, 15, false},  {5, 10, 4, false},   {6, 12, 7, false},   {8, 10, 9, false},
    {10, 10, 11, false}, {12, 10, 13, false}, {16, 10, 17, false}, {19, 12, 20, false}, {21, 14, 22, false},
    {23, 14, 24, false}, {25, 8, 26, false},  {27, 14, 28, false}, {29, 6, 30, false},  {33, 15, 34, false},
    {35, 12, 36, true},  {37, 8, 38, true},   {39, 13, 40, false}, {41, 15, 42, false}, {43, 7, 44, false},
    {45, 13, 46, false}, {47, 6, 48, false},  {49, 8, 50, false},  {51, 11, 52, false}, {54, 11, 53, false},
    {56, 9, 55, false},  {57, 14, 58, false}, {59, 5, 60, false},  {61, 7, 62, false}};

// A name whose id has no catalogue entry adds nothing, since AddItem refuses it.
void AddWeapon(std::string_view name) {
    GUIInv::AddItem(0, Items::GetItemID(name), InvItem::kBuiltInUid, 0, "_", 0);
}

// Grants `first` and the id after it: 2 gives skins 2 and 3. Category -1 keeps them out of
// GetItem(1, ...), where their small ids could be taken for weapon skin ids.
void AddCharacterSkins(int first, std::string_view sign) {
    for (int id : {first, first + 1}) GUIInv::AddItem(1, id, InvItem::kBuiltInUid, 1, sign, -1);
}

// Changes only a to z; other bytes, such as those of UTF-8 letters, pass through as they are.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

// The account id ends the key, so accounts on one machine keep separate choices: prefix
// "qv_inv_wp_", id 5 and account 42 give "qv_inv_wp_5_42".
std::string AccountKey(std::string_view prefix, int id) {
    return fmt::format("{}{}_{}", prefix, id, Main::gid);
}

}  // namespace

std::shared_ptr<InvItem> GUIInv::AddItem(int type, int wid, int uid, int menu, std::string_view sign,
                                         int cat) {
    // Built-in items share one uid, so granting the same set again, as Start does for each new
    // component, ends here as duplicates.
    for (const auto& it : invitemlist) {
        if (!it || !it->isDublicate(type, wid, uid)) continue;
        // A weapon listed before sign-in reads its stored attachments once under the account.
        if (type == 0 && !it->svauth && Main::gid > 0) {
            it->attcfg = std::make_shared<GameClass::AttachConfig>(GUIPrevAttach::LocalLoadConfig(wid, 0));
            it->svauth = true;
        }
        // None means "already listed" as well as "refused", so a caller can't tell the two apart
        // from the result.
        return nullptr;
    }
    auto item = std::make_shared<InvItem>(type, wid, uid, menu, std::string(sign), cat);
    if (type == 0) {
        // The range is tested before the table is indexed, as `wid` may come from outside.
        item->info = wid >= 0 && wid < Items::MAX_ITEMS ? Items::iteminfo[static_cast<size_t>(wid)] : nullptr;
        if (!item->info) return nullptr;
        item->attcfg = std::make_shared<GameClass::AttachConfig>(GUIPrevAttach::LocalLoadConfig(wid, 0));
    }
    if (cat == 1) {
        // Skin ids come from the servers; WSkin::Get checks them against the table.
        auto skin = WSkin::Get(wid);
        if (!skin) return nullptr;
        // `info` is the weapon the skin belongs to, which is what GetItemWeapon compares for
        // category 1.
        item->info = skin->it;
        // The stack and the main list share the same record, so a change made through one shows in
        // the other.
        AddItemToStack(item);
    }
    invitemlist.push_back(item);
    return item;
}

void GUIInv::AddItemToStack(const std::shared_ptr<InvItem>& item) {
    if (!item) return;
    auto skin = WSkin::Get(item->id);
    if (!skin) return;
    // A stack is known by its first item, so all its items must agree in case and rarity. Skins of
    // case 3 with rarities 2 and 4 end up in two stacks.
    for (const auto& stack : invstacklist) {
        if (!stack || stack->itemlist.empty() || !stack->itemlist.front()) continue;
        auto first = WSkin::Get(stack->itemlist.front()->id);
        if (first && first->rarity == skin->rarity && first->caseid == skin->caseid) {
            stack->itemlist.push_back(item);
            return;
        }
    }
    // For a case id without a registered kind, GetCase gives null and the stack is made with no
    // case record.
    invstacklist.push_back(std::make_shared<InvStackItem>(item, Case::GetCase(skin->caseid), skin->rarity));
}

// Kept apart from `invitemlist`, so GetItem and the other item look-ups don't find these records;
// GetBundle does.
std::shared_ptr<InvItem> GUIInv::AddBundleItem(int type, int uid, int cat, int itemid,
                                               std::string_view sign) {
    for (const auto& it : invbundlelist)
        if (it && it->isDublicate(type, itemid, uid)) return nullptr;
    auto item = std::make_shared<InvItem>(type, itemid, uid, -1, std::string(sign), cat);
    invbundlelist.push_back(item);
    return item;
}

std::shared_ptr<InvItem> GUIInv::GetBundle(int cat, int itemid) {
    for (const auto& it : invbundlelist)
        if (it && it->cat == cat && it->id == itemid) return it;
    return nullptr;
}

void GUIInv::SendBundles() {
    if (!Client::cs) return;
    // The client sends a record only while its mark is clear, and then sets it.
    for (const auto& it : invbundlelist) Client::cs->send_itemdata(it.get());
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

void GUIInv::ClearInvItems() {
    // The tiles are destroyed first, because clearing the list drops the references that lead to
    // them.
    for (const auto& stack : invstacklist)
        if (stack && stack->goUI) Object::Destroy(stack->goUI.get());
    invstacklist.clear();
    bool hadTiles = false;
    std::erase_if(invitemlist, [&hadTiles](const std::shared_ptr<InvItem>& it) {
        if (!it) return true;
        // Types 0 and 1 are granted by the client, so the master's next list would not bring them
        // back.
        if (it->type <= 1) return false;
        if (it->goUI) {
            hadTiles = true;
            Object::Destroy(it->goUI.get());
        }
        return true;
    });
    // The listing is redone with the current tab and sort settings, and only if a removed item had
    // a tile on the shown screen; an open crafting screen holds it back.
    if (hadTiles && show && !GUICraftSkin::cs) {
        ClearItemsUI();
        AutoCreateItems_Legacy(menu, nullptr, m_ItemsAscendingOrder, m_ItemsGrouping, m_ItemsRarityOrder);
    }
}

void GUIInv::ClearItemGameSend() {
    for (auto* list : {&invitemlist, &invbundlelist}) {
        for (auto& item : *list) {
            if (!item) continue;
            item->gamesend = false;
            // The setups carry marks of their own, apart from the item's. Either may be missing:
            // AddItem gives `attcfg` to weapons only, and GetItemSkin makes `skincfg` on demand.
            if (item->attcfg) item->attcfg->gamesend = false;
            if (item->skincfg) item->skincfg->gamesend = false;
        }
    }
}

// For category 1 `itemid` is the skin's own id; use GetItemWeapon to search by the weapon it
// belongs to.
std::shared_ptr<InvItem> GUIInv::GetItem(int cat, int itemid) {
    for (const auto& it : invitemlist)
        if (it && it->cat == cat && it->id == itemid) return it;
    return nullptr;
}

std::shared_ptr<InvItem> GUIInv::GetItemWeapon(int cat, int itemid) {
    if (cat != 0 && cat != 1) return nullptr;
    for (const auto& it : invitemlist) {
        if (!it || it->cat != cat) continue;
        // A weapon's own id is the item id, but a skin item's `id` is a skin id, so skins are
        // compared through the weapon in `info`.
        if (cat == 0 && it->id == itemid) return it;
        if (cat == 1 && it->info && it->info->id == itemid) return it;
    }
    return nullptr;
}

std::shared_ptr<InvItem> GUIInv::GetItemSkin(InvItem* item) {
    if (!item || !item->info) return nullptr;
    // Read from the preferences on each call, so a change of account or of stored choice takes
    // effect at once. With nothing stored the skin id is 0.
    const int skin = Prefs::GetInt(AccountKey("qvx_inv_weaponskin_wid", item->info->id), 0);
    if (!item->skincfg) item->skincfg = std::make_shared<GameClass::SkinConfig>();
    item->skincfg->skinid = skin;
    return GetItem(1, skin);
}

std::string GUIInv::GetItemName(const InvItem* item) {
    if (!item) return "";
    std::string name;
    // Types 0 and 1 return straight away; types 2 and 3 leave the switch and can still get the
    // suffix below.
    switch (item->type) {
        case 0:
            return item->info ? item->info->localname : "";
        case 1:
            return item->id >= 0 && item->id < static_cast<int>(skinname.size())
                       ? skinname[static_cast<size_t>(item->id)]
                       : "_";
        case 2: {
            auto skin = WSkin::Get(item->id);
            if (!skin) return "";
            name = (skin->it ? skin->it->localname : std::string()) + " " + Upper(skin->localname);
            break;
        }
        case 3: {
            auto kind = Case::GetCase(item->id);
            // An unknown case id shows itself in the name, for example "ERROR_19", whereas an
            // unknown skin gives an empty name.
            if (!kind) return "ERROR_" + std::to_string(item->id);
            name = Upper(kind->localname) + " CASE";
            break;
        }
        default:
            return "";
    }
    // A skin "neon" for a weapon named "AK" reads "AK NEON" with a positive uid and "AK NEON[DEV]"
    // with uid 0.
    if (item->uid <= 0) name += "[DEV]";
    return name;
}

int GUIInv::GetUnlockedWeapon(int wid) {
    // Without an account id the key would belong to no player, so nothing counts as unlocked.
    if (Main::gid == 0) return -1;
    const std::string key = AccountKey("qv_inv_wp_", wid);
    if (!Prefs::HasKey(key)) return -1;
    const int level = Prefs::GetInt(key, 0);
    for (const Unlock& u : kUnlocks)
        if (u.weapon == wid) return level == u.level || (u.orAbove && level > u.level) ? u.variant : -1;
    return -1;
}

void GUIInv::AddUWeapons(bool createitems) {
    // By index: variants appended on the way are visited too.
    for (size_t i = 0; i < invitemlist.size(); ++i) {
        // A copy of the pointer, not a reference: AddItem below may grow the vector and move its
        // elements.
        const std::shared_ptr<InvItem> item = invitemlist[i];
        if (!item || item->type != 0) continue;
        const int v = GetUnlockedWeapon(item->id);
        if (v < 0) continue;
        auto added = AddItem(0, v, InvItem::kBuiltInUid, 0, "_", 0);
        // A variant that is already listed comes back as none, so repeated calls neither add it
        // twice nor mark it again, and the loop comes to an end.
        if (!added) continue;
        added->SetUnlockable();
        if (createitems && show && menu == Weapons)
            CreateLateItemTile(added, static_cast<int>(invitemlist.size()));
    }
}

void GUIInv::SelectItem(std::shared_ptr<InvItem> item) {
    GUIPreview::SetPreview(1, std::move(item), -1);
}

void GUIInv::SelectItem(int itemid) {
    // Compares catalogue ids of weapons only; with no match the preview stays as it was.
    for (const auto& it : invitemlist) {
        if (it && it->info && it->type == 0 && it->info->id == itemid) {
            GUIPreview::SetPreview(1, it, -1);
            return;
        }
    }
}

// The grid and its tiles come with the rest of the screen; until then there is nothing to clear,
// list or reorder, and choosing a tab only marks it.
void GUIInv::SelectMenu(int val, bool) {
    menu = val;
}
void GUIInv::SelectLastMenu() {
    SelectMenu(menu, false);
}
void GUIInv::ClearItemsUI() {}
void GUIInv::AutoCreateItems_Legacy(int, const std::vector<int>*, bool, bool, int) {}
void GUIInv::CreateLateItemTile(const std::shared_ptr<InvItem>&, int) {}
void GUIInv::SetItemsAscendingOrder(bool val) {
    m_ItemsAscendingOrder = val;
}
void GUIInv::SetItemsGrouping(bool val) {
    m_ItemsGrouping = val;
}
void GUIInv::SetItemsRarityOrder(int val) {
    m_ItemsRarityOrder = val;
}
void GUIInv::ItemsSortTest(int) {}

void GUIInv::SetActive(bool val) {
    // Set first and read elsewhere: AddUWeapons and ClearInvItems touch tiles only while this is
    // true.
    show = val;
    if (GameObject* go = GameObject::Find("CanvasMenu/Image", true))
        if (auto* image = go->GetComponent<engine::Image>()) image->fillAmount = 1.0f;
    if (Main::goEventSystem) Main::goEventSystem->SetActive(val);
    // Applies on opening only; closing the screen does nothing about the background here.
    if (val && Main::OptimizedInventory) GUIMain::HideBackgroundScene();
}
