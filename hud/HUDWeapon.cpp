/*
 * Runs the buy menu: two switchable grids of weapon tiles, a row of places that hold the current
 * choice, and the order sent to the server. SetUp finds the canvas pieces and templates about a
 * second after Awake; SetDefaultWeapons then builds both grids for a team, and it builds nothing
 * until those templates exist. A click on a tile goes through SelectSlot, which checks the money
 * and fills a place, and SelectBuy turns the filled places into ids, sends them and closes the
 * menu. With Controll::voxelplayer set the grids are not used: OnSelectorCreate offers generated
 * presets, and a click sends one whole preset. Nothing is charged here; the money shown is
 * Controll::Money less the cost of the current choice.
 */
#include "hud/HUDWeapon.h"

#include <algorithm>
#include <functional>

#include "core/BaseItemInfo.h"
#include "core/Console.h"
#include "core/GUIDevWeapon.h"
#include "core/InvItem.h"
#include "core/Items.h"
#include "core/Main.h"
#include "core/SceneLookup.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiTween.h"
#include "hud/HUD.h"
#include "hud/HUDIndicator.h"
#include "hud/HudHooks.h"
#include "match/Controll.h"
#include "match/ControllTouch.h"
#include "net/Client.h"
#include "weapons_data/WeaponPresetGen.h"

using engine::Ease;
using engine::Image;
using engine::RectTransform;
using engine::Text;
using engine::Tween;
using GameClass::BaseItemInfo;

// The static methods reach the component through this pointer, so they test it for null: it is
// empty before Awake and after OnDestroy.
HUDWeapon* HUDWeapon::cs = nullptr;
// Follows the last argument given to Show, even when no component or canvas exists to display.
bool HUDWeapon::show = false;

static engine::ComponentType<HUDWeapon> kHUDWeaponType("HUDWeapon");

namespace {

constexpr float k255 = 1.0f / 255.0f;
// These four slots hold buttons instead of items. All sit in the fifth row of seven: 28 and 29 at
// its left end, 33 and 34 at its right end.
constexpr int kClearSlot = 28, kSwapSlot = 29, kArmorSlot = 33, kBuySlot = 34;
// Indexes into swpn; SelectBuy sends the three ids in this same order.
constexpr int kPrimary = 0, kSecondary = 1, kKnife = 2;
// Values of an item's subid that PlaceFor sorts by; any other value counts as a primary weapon.
constexpr int kSecondaryClass = 0, kKnifeClass = 6, kGrenadeClass = 8;
const char* const kCanvas = "CanvasWeapon";

bool ButtonSlot(int s) {
    return s == kClearSlot || s == kSwapSlot || s == kArmorSlot || s == kBuySlot;
}

// The main grid by team: slot, team-0 code name, team-1 code name.
struct BaseRow {
    int slot;
    const char* team0;
    const char* team1;
};
// Slots 13 and 18 to 20 have no row here, so SetEmpty gives them blank tiles. Slots 22 to 27 are
// left for knives and 30 to 32 for grenades.
constexpr BaseRow kBase[] = {
    {0, "M4A4", "AK47"},
    {1, "FAMAS", "GALIL"},
    {2, "UMP", "MP7"},
    {3, "AUG", "SIG556"},
    {4, "MP9", "MAC10"},
    {5, "P90", "BIZON"},
    {6, "M249", "NEGEV"},
    {7, "AWP", "AWP"},
    {8, "SSCOUT", "SSCOUT"},
    {9, "SCARSSR", "VINTOREZ"},
    {10, "MAG7", "REMING870"},
    {11, "NOVA", "NOVA"},
    {12, "XM1014", "XM1014"},
    {14, "USP", "GLOCK18"},
    {15, "DEAGLE", "DEAGLE"},
    {16, "FIVESEVEN", "TEC9"},
    {17, "SIGP250", "BERETTA92"},
    {21, "KNIFECT", "KNIFETER"},
};

// Owned weapons and weapon skins on the alternate grid: slot, team-0 item id, team-1 item id.
struct OwnedRow {
    int slot;
    int team0;
    int team1;
};
// Slot numbers match those of kBase, so the alternate grid keeps each kind of weapon where the
// main grid has it. Where both teams share a weapon, the id appears twice, as with 52 in slot 7.
constexpr OwnedRow kOwned[] = {
    {0, 34, 32},  {1, 40, 42}, {2, 24, 22},  {3, 38, 36}, {4, 28, 20},  {5, 30, 26},
    {6, 60, 62},  {7, 52, 52}, {8, 53, 53},  {9, 58, 55}, {10, 46, 44}, {11, 48, 48},
    {12, 50, 50}, {14, 4, 11}, {15, 15, 15}, {16, 9, 7},  {17, 17, 13},
};

// Knife skins, for both teams: knife item id, grid (0 main, 1 alternate), slot.
struct KnifeRow {
    int id;
    int grid;
    int slot;
};
// Slots 22 and 23 of the main grid are also used by SetAccountKnives, which runs later and
// replaces a skin tile already there.
constexpr KnifeRow kKnifeSkins[] = {{3, 0, 22},  {68, 0, 23}, {69, 0, 24}, {72, 0, 25},
                                    {73, 0, 26}, {76, 0, 27}, {79, 1, 23}};

constexpr const char* kGrenades[] = {"HEGRENADE", "FLASHGRENADE", "SMOKEGRENADE"};

// Ids can come from inventory data, so the range is checked before indexing. The result is null
// for an id out of range and may be null for an unfilled entry; SetWeapon accepts null and places
// nothing.
std::shared_ptr<BaseItemInfo> ItemById(int id) {
    if (id < 0 || id >= Items::MAX_ITEMS) return nullptr;
    return Items::iteminfo[static_cast<size_t>(id)];
}

// GetItem gives a raw pointer; going back through the id yields the shared_ptr that tiles and
// click handlers keep.
std::shared_ptr<BaseItemInfo> ItemByName(const char* name) {
    BaseItemInfo* it = Items::GetItem(name);
    return it ? ItemById(it->id) : nullptr;
}

// Old listeners are dropped first, so binding twice leaves one action per click, and a copied
// template cannot keep an action of its own. An object with no Button is left alone.
void Bind(GameObject* go, std::function<void()> fn) {
    if (!go) return;
    if (auto* b = go->GetComponent<engine::Button>()) {
        b->onClick.RemoveAllListeners();
        b->onClick.AddListener(std::move(fn));
    }
}

void Place(GameObject* go, Vector2 pos) {
    if (!go) return;
    if (auto* rt = dynamic_cast<RectTransform*>(go->transform()))
        rt->anchoredPosition = pos;
    else
        go->transform()->SetLocalPosition(Vector3(pos.x, pos.y, 0));
}

// A world point in the anchored space of a child centred in `parent`.
Vector2 AnchoredIn(RectTransform* parent, Vector2 world) {
    // Layout has to be settled before the rectangles are read. The factor k is world units per
    // local unit, taken from the width and used for both axes: a parent 1920 wide in the world and
    // 960 locally gives k = 2, so a point 200 to the right of its centre becomes x = 100. A parent
    // of zero width uses k = 1 to avoid dividing by zero.
    parent->SyncPlacement();
    const engine::Rect wr = parent->WorldRect();
    const engine::Rect lr = parent->rect();
    const float k = lr.width > 0 ? wr.width / lr.width : 1.0f;
    const Vector2 centre(wr.x + wr.width * 0.5f, wr.y + wr.height * 0.5f);
    return Vector2((world.x - centre.x) / k, (world.y - centre.y) / k);
}

Vector2 WorldCentre(RectTransform* rt) {
    rt->SyncPlacement();
    const engine::Rect r = rt->WorldRect();
    return Vector2(r.x + r.width * 0.5f, r.y + r.height * 0.5f);
}

std::string CostText(int cost) {
    return std::to_string(cost) + (HUD::moneytype == 1 ? " PTS" : "$");
}

bool ClientOffline() {
    return Client::cs && Client::cs->isOffline();
}

}  // namespace

// Returns the static state to its starting values; -1 in defaultteam stands for no team chosen
// yet.
void HUDWeapon::ResetStatic() {
    cs = nullptr;
    show = false;
    fullarmor = false;
    defaultteam = -1;
}

// Seven columns 142 apart and rows 72 apart, filled left to right and then downwards. Slot 0 lands
// at (-496, 144); slot 16 is column 2 of row 2, so it lands at (-212, 0).
Vector2 HUDWeapon::SlotPosition(int slot) {
    return Vector2(static_cast<float>((slot % 7) * 142 - 496), static_cast<float>(144 - (slot / 7) * 72));
}

// --- set-up --------------------------------------------------------------------------------------

void HUDWeapon::Awake() {
    // Registered at once so that the static methods have an instance, though the grids cannot be
    // built until SetUp has run.
    cs = this;
    goCanvasWeapon = Main::goCanvasWeapon ? Main::goCanvasWeapon.get() : SceneLookup::FindObject(kCanvas);
    color_default = Color(200 * k255, 200 * k255, 200 * k255, 1);
    color_selected = Color(125 * k255, 200 * k255, 125 * k255, 1);
    color_blocked = Color(200 * k255, 150 * k255, 150 * k255, 1);
    color_armor = Color(125 * k255, 175 * k255, 200 * k255, 1);
    StartCoroutine(SetUp(), "SetUp");
}

void HUDWeapon::OnDestroy() {
    // Clears the pointer only if it still names this object, so a newer instance that has already
    // registered stays in place.
    if (cs == this) cs = nullptr;
}

// Resets the place before looking anything up, so a missing object or icon leaves null handles,
// which the code using places tests for.
void HUDWeapon::FindPlace(SlotItem& place, int slot, const std::string& path) {
    place = SlotItem(slot, nullptr);
    GameObject* go = SceneLookup::FindObject(path);
    place.go = go;
    if (GameObject* icon = SceneLookup::FindObject(path + "/icon")) {
        place.img = icon->GetComponent<Image>();
        place.rt = dynamic_cast<RectTransform*>(icon->transform());
    }
}

Routine HUDWeapon::SetUp() {
    co_await WaitSeconds(1.0f);
    // Second try, for the case where the canvas did not exist yet when Awake looked for it.
    if (!goCanvasWeapon)
        goCanvasWeapon = Main::goCanvasWeapon ? Main::goCanvasWeapon.get() : SceneLookup::FindObject(kCanvas);
    GameObject* canvas = goCanvasWeapon.get();
    // Without a canvas the templates stay null, and BuildGrids then returns without doing
    // anything.
    if (!canvas) co_return;
    canvas->SetActive(true);
    const std::string root = kCanvas;

    goBuy = SceneLookup::FindObject(root + "/Back/btn_buy");
    goClear = SceneLookup::FindObject(root + "/Back/btn_clear");
    goClose = SceneLookup::FindObject(root + "/Back/btn_close");
    if (auto* img = SceneLookup::FindComponentBelow<Image>(goClear.get(), "Image"))
        img->sprite = engine::Texture2D::Load("gui/drop_icon");
    Bind(goBuy.get(), [this] { SelectBuy(); });
    Bind(goClear.get(), [this] { ClearBuy(); });
    Bind(goClose.get(), [this] { SelectClose(); });

    for (int i = 0; i < 3; ++i) FindPlace(swpn[i], i, root + "/Buy/wpn" + std::to_string(i));
    // All three grenade places carry slot 3, but just the first takes a choice; the other two are
    // hidden below.
    for (int i = 0; i < 3; ++i) FindPlace(sgrn[i], 3, root + "/Buy/grn" + std::to_string(i));
    FindPlace(sarm[0], 4, root + "/Buy/arm0");
    // The index is captured by value and the place is looked up on the click, so the handler sees
    // whatever the place holds then.
    for (int i = 0; i < 3; ++i) Bind(swpn[i].go.get(), [this, i] { ClearSlot(swpn[i]); });
    Bind(sgrn[0].go.get(), [this] { ClearSlot(sgrn[0]); });
    Bind(sarm[0].go.get(), [this] { ClearSlot(sarm[0]); });
    if (sgrn[1].go) sgrn[1].go->SetActive(false);
    if (sgrn[2].go) sgrn[2].go->SetActive(false);

    // The armour place shows its choice in a copy of the knife place's icon.
    if (sarm[0].go && swpn[kKnife].img) {
        GameObject* icon = engine::Instantiate(swpn[kKnife].img->gameObject(), sarm[0].go->transform());
        if (icon) {
            icon->name = "icon";
            sarm[0].img = icon->GetComponent<Image>();
            sarm[0].rt = dynamic_cast<RectTransform*>(icon->transform());
            if (sarm[0].rt) sarm[0].rt->anchoredPosition = Vector2(0, 0);
            if (sarm[0].img) {
                // The copy may carry the knife icon's picture. It must start without a sprite,
                // because ArmorChosen takes a sprite here to mean that armour has been picked.
                sarm[0].img->sprite.reset();
                sarm[0].img->color = Color(1, 1, 1, 0);
            }
        }
    }
    tArmor = engine::Texture2D::Load("gui/armor_icon");
    if (GameObject* cost = SceneLookup::FindObject(root + "/Buy/money/cost"))
        tMoney = cost->GetComponent<Text>();

    if (Controll::voxelplayer) {
        // The children are gathered first because destroying them changes the list being walked.
        // This removes the ordinary menu that was wired up above and leaves the canvas to the
        // preset selector.
        std::vector<GameObject*> children;
        for (int i = 0; i < canvas->transform()->childCount(); ++i)
            children.push_back(canvas->transform()->GetChild(i)->gameObject());
        for (GameObject* go : children) Object::DestroyImmediate(go);
        if (auto t = Template::Load("prefabs/uivoxel/Selector"))
            goSelector = engine::Instantiate(*t, canvas->transform());
    }

    pgoItem = SceneLookup::FindObject(root + "/Back/wpn_item");
    pgoItemNull = SceneLookup::FindObject(root + "/Back/wpn_null");
    goCanvasBack = SceneLookup::FindObject(root + "/Back");
    // The templates stay hidden; SetWeapon and MakeButtonTile switch their copies on themselves.
    if (pgoItem) pgoItem->SetActive(false);
    if (pgoItemNull) pgoItemNull->SetActive(false);
    canvas->SetActive(false);
}

// --- opening and closing -------------------------------------------------------------------------

void HUDWeapon::Show(bool val) {
    // The flag, the touch state, the event system and the cursor change even when there is no
    // component, so callers may open or close the menu at any time.
    show = val;
    HUDWeapon* h = cs;
    if (h && h->goCanvasWeapon) h->goCanvasWeapon->SetActive(val);
    ControllTouch::activebuy = val;
    if (Main::goEventSystem) Main::goEventSystem->SetActive(val);
    // In game mode 2 the timer ring and the buy-time icon sit at the top while the menu is open.
    if (Controll::gamemode == 2) HUDIndicator::BuytimeIconTop(val);
    if (val) {
        // Money is refreshed before UpdateBuyAccess colours the tiles by what can be afforded.
        HUD::ForceUpdateMoney();
        if (h) {
            h->UpdateBuyAccess();
            if (h->goSwapIcon) {
                Transform* t = h->goSwapIcon->transform();
                // Stops the turn left from an earlier opening before starting a new one. From 360
                // to 720 degrees the icon makes one full turn in two seconds.
                Tween::Kill(t);
                t->SetLocalEulerAngles(Vector3(0, 0, 360));
                Tween::LocalRotate(t, Vector3(0, 0, 720), 2.0f).SetEase(Ease::InOutCubic);
            }
        }
    } else if (h && h->goSwapIcon) {
        Tween::Kill(h->goSwapIcon->transform());
    }
    Main::SetCursor(val);
}

void HUDWeapon::Toggle() {
    // Goes by the canvas's real state when there is one, since BuildGrids and SetUp hide the
    // canvas without touching the flag.
    const bool open = cs && cs->goCanvasWeapon ? cs->goCanvasWeapon->activeSelf() : show;
    Show(!open);
}

void HUDWeapon::Clear() {
    HUDWeapon* h = cs;
    if (!h) return;
    h->ClearBuy();
    // ClearBuy does nothing in this mode. Dropping bGenerated instead makes the next
    // OnSelectorCreate roll new presets, without haste unless bHaste is set again before then.
    if (Controll::voxelplayer) {
        h->bGenerated = false;
        h->bHaste = false;
    }
}

// Closing this way throws the choice away, whereas Toggle and Show(false) keep it for the next
// opening.
void HUDWeapon::SelectClose() {
    ClearBuy();
    Show(false);
}

// --- building the grids --------------------------------------------------------------------------

void HUDWeapon::SetDefaultWeapons(int team) {
    // The team is stored even when no grid can be built now, so it is still known later.
    defaultteam = team;
    if (Controll::voxelplayer || !cs) return;
    cs->BuildGrids(team);
}

// Builds in a fixed order: clear the old tiles, place the items, then fill the gaps and place the
// buttons. SetWeapon replaces whatever is in its slot, so the later sources win over the earlier
// ones.
void HUDWeapon::BuildGrids(int team) {
    // Before the set-up has found the templates there is nothing to build with.
    if (!pgoItem || !pgoItemNull || !goCanvasBack || !goCanvasWeapon) return;
    goCanvasWeapon->SetActive(true);
    for (int s = 0; s < kSlots; ++s) {
        // Button tiles are created once and survive a rebuild, so their slots are not cleared.
        if (ButtonSlot(s)) continue;
        for (auto* grid : {&si, &si2}) {
            if ((*grid)[s].go) Object::Destroy((*grid)[s].go.get());
            (*grid)[s] = SlotItem();
        }
    }
    SetBaseDefaultWeapons(team);
    SetSkinWeapons(team);
    SetAlternateWeapons(team);
    SetAccountKnives();
    // Outside game mode 2 slots 30 to 32 get no grenades and are filled with blank tiles below.
    if (Controll::gamemode == 2)
        for (int i = 0; i < 3; ++i) SetWeapon(0, ItemByName(kGrenades[i]), 30 + i);

    for (int s = 0; s < kSlots; ++s) {
        if (s == kClearSlot) {
            PlaceAt(goClear.get(), s);
        } else if (s == kSwapSlot) {
            MakeSwapButton();
        } else if (s == kArmorSlot) {
            MakeArmorButton();
            UpdateArmorButton();
        } else if (s == kBuySlot) {
            PlaceAt(goBuy.get(), s);
            // SwapSlots flips the flag, so setting it to true first ends on the main grid. By slot
            // 34 the lower slots of both grids are filled, so the blank tiles, created inactive,
            // get their proper visibility here.
            swapkey = true;
            SwapSlots();
            goCanvasWeapon->SetActive(false);
        } else {
            // Slots already holding an item are left alone by SetEmpty, so this fills just the
            // gaps in each grid.
            SetEmpty(0, s, false);
            SetEmpty(1, s, false);
        }
    }
}

void HUDWeapon::SetBaseDefaultWeapons(int team) {
    if (team != 0 && team != 1) return;
    for (const auto& row : kBase) SetWeapon(0, ItemByName(team == 0 ? row.team0 : row.team1), row.slot);
}

// Looks the id up in the given team's column, so a weapon of the other team finds no place: id 34
// goes to alternate slot 0 for team 0 and nowhere for team 1. With skin set, the knife table is
// searched too, and it ignores the team; id 68 goes to main slot 23.
void HUDWeapon::PlaceOwned(int team, int wid, bool skin) {
    if (team != 0 && team != 1) return;
    for (const auto& row : kOwned)
        if ((team == 0 ? row.team0 : row.team1) == wid) SetWeapon(1, ItemById(wid), row.slot);
    if (!skin) return;
    for (const auto& row : kKnifeSkins)
        if (row.id == wid) SetWeapon(row.grid, ItemById(wid), row.slot);
}

void HUDWeapon::SetSkinWeapons(int team) {
    const auto* inv = HudHooks::inventory();
    if (!inv) return;
    // Here the tile comes from the id of the linked info, while SetAlternateWeapons uses the
    // entry's own id.
    for (const auto& it : *inv)
        if (it && it->cat == 1 && it->info) PlaceOwned(team, it->info->id, true);
}

void HUDWeapon::SetAlternateWeapons(int team) {
    // The list is fetched after this call, so the loop walks it as the call leaves it.
    HudHooks::addUnlockedWeapons(false);
    const auto* inv = HudHooks::inventory();
    if (!inv) return;
    for (const auto& it : *inv)
        if (it && it->type == 0 && it->info) PlaceOwned(team, it->id, false);
}

void HUDWeapon::SetAccountKnives() {
    // With no positive gid there is no account to read ownership from, and the slots stay as the
    // skins left them.
    if (Main::gid <= 0) return;
    struct Knife {
        const char* name;
        bool owned;
        int grid, slot;
    };
    // KARAMBIT is granted by a gid below 27501 or by prime; the others each depend on their own
    // bundle counter.
    const Knife knives[] = {{"KARAMBIT", Main::gid < 27501 || Main::prime > 0, 0, 22},
                            {"GUT", Main::bundle0 > 0, 0, 23},
                            {"NAVAJA", Main::bundle1 > 0, 1, 21},
                            {"HUNTSMAN", Main::bundle2 > 0, 1, 22}};
    for (const auto& k : knives) {
        if (!k.owned) continue;
        auto item = ItemByName(k.name);
        if (!item) continue;
        HudHooks::addItem(0, item->id, GameClass::InvItem::kBuiltInUid, 0, "_", 0);
        SetWeapon(k.grid, item, k.slot);
    }
}

void HUDWeapon::PlaceAt(GameObject* go, int slot) {
    Place(go, SlotPosition(slot));
}

// Puts one item tile into a grid slot, replacing any tile there. Null items and slots out of range
// are ignored, so callers can pass a failed lookup straight in.
void HUDWeapon::SetWeapon(int grid, const std::shared_ptr<BaseItemInfo>& item, int slot) {
    if (!item || slot < 0 || slot >= kSlots || !pgoItem || !goCanvasBack) return;
    SlotItem& entry = (grid == 0 ? si : si2)[slot];
    if (entry.go) Object::Destroy(entry.go.get());
    entry = SlotItem(slot, item);
    GameObject* go = engine::Instantiate(pgoItem.get(), goCanvasBack->transform());
    if (!go) return;
    entry.go = go;
    entry.back = go->GetComponent<Image>();
    go->SetActive(true);
    PlaceAt(go, slot);
    go->name = "item_" + std::to_string(go->GetInstanceID()) + "_" + item->codename;
    Image* icon = SceneLookup::FindComponentBelow<Image>(go, "icon");
    if (icon) {
        entry.img = icon;
        entry.rt = dynamic_cast<RectTransform*>(icon->transform());
        GUIDevWeapon::UpdateItemIcon(icon, entry.rt.get(), item.get(), 128, 64, true, 32);
    }
    if (auto* name = SceneLookup::FindComponentBelow<Text>(go, "weaponname")) {
        name->text = "<b>" + item->localname + "</b>";
        name->verticalOverflow = engine::VerticalWrapMode::Truncate;
    }
    if (auto* cost = SceneLookup::FindComponentBelow<Text>(go, "cost")) cost->text = CostText(item->cost);
    // The handler keeps a Ref to the icon and a share of the item instead of raw pointers. With no
    // icon the choice still works; PlayAnimationSelect just skips the effect.
    Ref<Image> iconRef(icon);
    Bind(go, [this, iconRef, item] { SelectSlot(iconRef.get(), item); });
}

void HUDWeapon::SetEmpty(int grid, int slot, bool active) {
    // The slot is not range-checked here, so callers must pass one below kSlots.
    SlotItem& entry = (grid == 0 ? si : si2)[slot];
    if (entry.go || !pgoItemNull || !goCanvasBack) return;
    // The item stays null, which is how UpdateBuyAccess knows to leave blank tiles uncoloured.
    entry = SlotItem(slot, nullptr);
    GameObject* go = engine::Instantiate(pgoItemNull.get(), goCanvasBack->transform());
    if (!go) return;
    entry.go = go;
    PlaceAt(go, slot);
    go->name = "item_" + std::to_string(go->GetInstanceID()) + "_null";
    go->SetActive(active);
}

// Uses the item template but stores nothing in either grid, so SwapSlots does not hide these tiles
// and they show beside both grids. The templates must exist; BuildGrids checks that before it gets
// here.
GameObject* HUDWeapon::MakeButtonTile(int slot, const std::string& name, const std::string& cost) {
    GameObject* go = engine::Instantiate(pgoItem.get(), goCanvasBack->transform());
    if (!go) return nullptr;
    go->SetActive(true);
    PlaceAt(go, slot);
    go->name = "item_" + std::to_string(go->GetInstanceID());
    if (auto* t = SceneLookup::FindComponentBelow<Text>(go, "weaponname")) t->text = name;
    if (auto* t = SceneLookup::FindComponentBelow<Text>(go, "cost")) t->text = cost;
    return go;
}

void HUDWeapon::MakeSwapButton() {
    if (goSwap) return;
    GameObject* go = MakeButtonTile(kSwapSlot, "", "");
    if (!go) return;
    goSwap = go;
    if (auto* icon = SceneLookup::FindComponentBelow<Image>(go, "icon")) {
        // Kept so that Show can spin the icon when the menu opens.
        goSwapIcon = icon->gameObject();
        icon->sprite = engine::Texture2D::Load("gui/changeweapons");
        icon->spriteRect = engine::Rect(0, 0, 1, 1);
        icon->color = Color::white();
        if (auto* rt = dynamic_cast<RectTransform*>(icon->transform())) rt->sizeDelta = Vector2(80, 40);
    }
    if (auto* back = go->GetComponent<Image>()) back->color = Color(210 * k255, 160 * k255, 0, 1);
    Bind(go, [this] { SwapSlots(); });
}

void HUDWeapon::MakeArmorButton() {
    if (goArmor) return;
    // The price on this tile is fixed text, while the money checks use kArmorCost, so the two have
    // to be changed together.
    GameObject* go = MakeButtonTile(kArmorSlot, "ARMOR", "1000$");
    if (!go) return;
    goArmor = go;
    Image* icon = SceneLookup::FindComponentBelow<Image>(go, "icon");
    if (icon) {
        icon->sprite = tArmor;
        icon->spriteRect = engine::Rect(0, 0, 1, 1);
        icon->color = Color::white();
        if (auto* rt = dynamic_cast<RectTransform*>(icon->transform())) rt->sizeDelta = Vector2(80, 80);
    }
    imgButtonArmor = go->GetComponent<Image>();
    if (imgButtonArmor) imgButtonArmor->color = color_default;
    // Keeps the tile's normal tint while UpdateArmorButton has it disabled, outside game mode 2.
    if (auto* b = go->GetComponent<engine::Button>()) b->colors.disabledColor = color_default;
    Ref<Image> iconRef(icon);
    Bind(go, [this, iconRef] { BuyArmor(iconRef.get()); });
}

void HUDWeapon::UpdateArmorButton() {
    if (!goArmor) return;
    if (auto* b = goArmor->GetComponent<engine::Button>()) b->SetInteractable(Controll::gamemode == 2);
}

// True in swapkey means the alternate grid is showing. The tiles are recoloured after the switch
// because UpdateBuyAccess colours just the visible grid.
void HUDWeapon::SwapSlots() {
    swapkey = !swapkey;
    for (int s = 0; s < kSlots; ++s) {
        if (si2[s].go) si2[s].go->SetActive(swapkey);
        if (si[s].go) si[s].go->SetActive(!swapkey);
    }
    UpdateBuyAccess();
}

// --- choosing ------------------------------------------------------------------------------------

HUDWeapon::SlotItem* HUDWeapon::PlaceFor(const BaseItemInfo& item) {
    if (item.subid == kSecondaryClass) return &swpn[kSecondary];
    if (item.subid == kKnifeClass) return &swpn[kKnife];
    if (item.subid == kGrenadeClass) return &sgrn[0];
    return &swpn[kPrimary];
}

// Armour has no item of its own, so the sprite in its place is the record of the choice. Code that
// sets or clears that sprite changes what is bought.
bool HUDWeapon::ArmorChosen() const {
    return sarm[0].img && sarm[0].img->sprite != nullptr;
}

// Adds up the chosen items, leaving out the place passed as except and leaving armour to the
// callers.
int HUDWeapon::ChosenCost(const SlotItem* except) const {
    int cost = 0;
    for (const SlotItem* p : {&swpn[kPrimary], &swpn[kSecondary], &swpn[kKnife], &sgrn[0]})
        if (p != except && p->it) cost += p->it->cost;
    return cost;
}

// The item would replace what its place holds, so that cost is not counted. With 4000 money, a
// 2900 primary and a 700 secondary chosen, a 3100 primary is allowed: 4000 - 700 - 3100 leaves
// 200.
bool HUDWeapon::CanBuy(const BaseItemInfo& item) const {
    const SlotItem* place = const_cast<HUDWeapon*>(this)->PlaceFor(item);
    int left = Controll::Money - ChosenCost(place);
    if (ArmorChosen()) left -= kArmorCost;
    return left - item.cost >= 0;
}

// Refuses when armour is already full. An earlier armour choice is not subtracted, so clicking
// again passes the same test and sets the same choice.
bool HUDWeapon::CanBuyArmor(int cost) const {
    if (fullarmor) return false;
    return Controll::Money - ChosenCost(nullptr) - cost >= 0;
}

int HUDWeapon::PredictMoney() const {
    return Controll::Money - ChosenCost(nullptr) - (ArmorChosen() ? kArmorCost : 0);
}

void HUDWeapon::UpdatePredictMoney() {
    if (tMoney) tMoney->text = "$" + std::to_string(PredictMoney());
}

void HUDWeapon::UpdateBuyAccess() {
    auto& grid = swapkey ? si2 : si;
    for (auto& tile : grid) {
        if (!tile.it || !tile.back) continue;
        tile.back->color = color_default;
        bool chosen = false;
        // Grenades are not compared here, so a chosen grenade's tile does not take the selected
        // colour.
        for (const auto& p : swpn)
            if (p.it && p.it->id == tile.it->id) chosen = true;
        if (chosen)
            tile.back->color = color_selected;
        else if (tile.it->cost > Controll::Money)
            tile.back->color = color_blocked;
    }
    if (imgButtonArmor) {
        if (fullarmor)
            imgButtonArmor->color = color_armor;
        else if (ArmorChosen())
            imgButtonArmor->color = color_selected;
        else
            imgButtonArmor->color = Controll::Money >= kArmorCost ? color_default : color_blocked;
    }
}

void HUDWeapon::SelectSlot(Image* icon, const std::shared_ptr<BaseItemInfo>& item) {
    if (!item || !CanBuy(*item)) return;
    // Of the grenade class just these three ids can be chosen.
    if (item->subid == kGrenadeClass && item->id != 64 && item->id != 65 && item->id != 66) return;
    SlotItem& place = *PlaceFor(*item);
    // A second click on the chosen item does nothing, so the animation does not restart.
    if (place.it && place.it->id == item->id) return;
    // The place is filled before the money and colours are refreshed, because both are worked out
    // from the places.
    place.it = item;
    GUIDevWeapon::UpdateItemIcon(place.img.get(), place.rt.get(), item.get(), 128, 64, true, 32);
    UpdatePredictMoney();
    UpdateBuyAccess();
    PlayAnimationSelect(icon, place);
}

void HUDWeapon::BuyArmor(Image* icon) {
    if (!CanBuyArmor(kArmorCost)) return;
    SlotItem& place = sarm[0];
    if (place.img) {
        // Setting the sprite is what marks armour as chosen, so it comes before the money and
        // colour updates that read it.
        place.img->sprite = tArmor;
        place.img->spriteRect = engine::Rect(0, 0, 1, 1);
        place.img->color = Color::white();
    }
    if (place.rt) place.rt->sizeDelta = Vector2(80, 80);
    UpdatePredictMoney();
    UpdateBuyAccess();
    PlayAnimationSelect(icon, place);
}

void HUDWeapon::ClearSlot(SlotItem& place) {
    place.it.reset();
    if (place.img) {
        // Removing the sprite also cancels armour when this is the armour place. Zero alpha keeps
        // the empty image from showing as a plain white box.
        place.img->sprite.reset();
        place.img->color = Color(1, 1, 1, 0);
    }
    UpdatePredictMoney();
    UpdateBuyAccess();
}

// Empties all the places without refreshing the tile colours; the next Show(true) does that.
void HUDWeapon::ClearBuy() {
    if (Controll::voxelplayer) return;
    auto empty = [](SlotItem& place) {
        place.it.reset();
        if (place.img) {
            place.img->sprite.reset();
            place.img->color = Color(1, 1, 1, 0);
        }
    };
    for (auto& p : swpn) empty(p);
    for (auto& p : sgrn) empty(p);
    empty(sarm[0]);
}

// A half-size copy of the clicked icon flies to the chosen place in 0.1 seconds, while the tile's
// icon and the place's icon shrink to almost nothing and then grow back. It changes how things
// look and not what is chosen.
void HUDWeapon::PlayAnimationSelect(Image* source, SlotItem& place) {
    if (!source || !place.rt) return;
    auto* srt = dynamic_cast<RectTransform*>(source->transform());
    // The icon's parent is the place, and the parent above that holds the row of places. The copy
    // goes there so that it can move outside both tile and place.
    Transform* holder = place.rt->parent() ? place.rt->parent()->parent() : nullptr;
    auto* hrt = dynamic_cast<RectTransform*>(holder);
    if (srt && hrt) {
        GameObject* copy = engine::Instantiate(source->gameObject(), holder);
        if (auto* crt = copy ? dynamic_cast<RectTransform*>(copy->transform()) : nullptr) {
            // AnchoredIn measures from the holder's centre, so the copy has to be anchored at the
            // centre for its positions to be right.
            crt->anchorMin = crt->anchorMax = Vector2(0.5f, 0.5f);
            crt->anchoredPosition = AnchoredIn(hrt, WorldCentre(srt));
            crt->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
            engine::UiTween::AnchorPos(crt, AnchoredIn(hrt, WorldCentre(place.rt.get())), 0.1f)
                .SetEase(Ease::Linear);
            Object::Destroy(copy, 0.1f);
        }
    }
    Transform* st = source->transform();
    // A quick second click would otherwise leave the earlier growth running against the new one.
    Tween::Kill(st);
    st->SetLocalScale(Vector3(0.0001f, 0.0001f, 0.0001f));
    // The tile can be destroyed by a grid rebuild during the delay, so the callback holds a Ref
    // and tests it.
    Ref<Transform> sref(st);
    Tween::DelayedCall(st, 0.1f, [sref] {
        if (sref) Tween::Scale(sref.get(), 1.0f, 0.25f).SetEase(Ease::OutBack);
    });
    Transform* pt = place.rt.get();
    Tween::Kill(pt);
    pt->SetLocalScale(Vector3(0.0001f, 0.0001f, 0.0001f));
    Ref<Transform> pref(pt);
    Tween::DelayedCall(pt, 0.1f, [pref] {
        if (!pref) return;
        pref->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
        Tween::Scale(pref.get(), 1.0f, 0.25f).SetEase(Ease::OutBack);
    });
}

// --- buying --------------------------------------------------------------------------------------

void HUDWeapon::SelectBuy() {
    auto id = [](const SlotItem& p) { return p.it ? p.it->id : 0; };
    // Positions 0 to 3 are primary, secondary, knife and grenade, with 0 for an empty place; 4 and
    // 5 stay 0 and 6 is the armour flag. The ids are copied out here because ClearBuy empties the
    // places before the method ends.
    const int buy[7] = {id(swpn[kPrimary]),   id(swpn[kSecondary]), id(swpn[kKnife]), id(sgrn[0]), 0, 0,
                        ArmorChosen() ? 1 : 0};
    if (swpn[kKnife].it) {
        const int knife = buy[2];
        // Knife ids 14 and 31 are stored as 0. With no knife chosen the saved value is left as it
        // was.
        Prefs::SetInt("qvx_buy_knife_wid", knife == 14 || knife == 31 ? 0 : knife);
    }
    // Weapon details go out before the purchase itself, and just for the three weapon places.
    for (int i = 0; i < 3; ++i)
        if (buy[i] > 0) SendWeaponFullData(buy[i]);
    if (ClientOffline()) {
        // Offline each weapon becomes its own console command, such as "tw 34"; grenade and armour
        // are not passed on.
        for (int i = 0; i < 3; ++i)
            if (buy[i] > 0) Console::Command("tw " + std::to_string(buy[i]));
    } else if (Client::cs) {
        Client::cs->send_buy(buy[0], buy[1], buy[2], buy[3], buy[6]);
    }
    ClearBuy();
    Show(false);
}

void HUDWeapon::SendWeaponFullData(int wid) {
    // Looks for the weapon under kind 0 first and then under kind 1. An entry found just under
    // kind 1 serves as its own item data unless chosenSkin returns another.
    auto entry = HudHooks::ownedWeapon(0, wid);
    bool skinOnly = false;
    if (!entry) {
        entry = HudHooks::ownedWeapon(1, wid);
        skinOnly = entry != nullptr;
    }
    // A weapon with no entry sends nothing here, though SelectBuy still orders it by id.
    if (!entry || !Client::cs) return;
    auto skin = HudHooks::chosenSkin(entry.get());
    // The argument is null when an ordinary entry has no chosen skin.
    Client::cs->send_itemdata(skin ? skin.get() : (skinOnly ? entry.get() : nullptr));
    Client::cs->send_weapondata(entry.get());
    Client::cs->send_weaponconfig(entry.get());
}

// --- voxel presets -------------------------------------------------------------------------------

void HUDWeapon::OnSelectorCreate(int count) {
    HUDWeapon* h = cs;
    if (!h || !h->goSelector) return;
    // The slot template is found once, then hidden and copied for each preset.
    if (!h->pgoSlot) {
        if (Transform* slot = h->goSelector->transform()->Find("Slot")) {
            h->pgoSlot = slot->gameObject();
            h->pgoSlot->SetActive(false);
        }
    }
    // Presets are rolled once and shown again on later calls, whatever count is passed, until
    // Clear resets bGenerated.
    if (!h->bGenerated) {
        h->wpArr.clear();
        for (int i = 0; i < count; ++i) h->wpArr.push_back(WeaponPresetGen::Generate(h->bHaste));
        h->bGenerated = true;
        for (auto& go : h->goPreset)
            if (go) Object::Destroy(go.get());
        h->goPreset.clear();
        for (size_t i = 0; i < h->wpArr.size(); ++i) h->CreateSelectWeapon(i);
    }
    for (auto& go : h->goPreset) {
        if (!go) continue;
        go->transform()->SetLocalScale(Vector3(0.25f, 0.25f, 0.25f));
        Tween::Scale(go->transform(), 1.0f, 0.2f).SetEase(Ease::OutCubic);
    }
}

void HUDWeapon::CreateSelectWeapon(size_t index) {
    if (!pgoSlot || !goSelector) return;
    GameObject* go = engine::Instantiate(pgoSlot.get(), goSelector->transform());
    if (!go) return;
    go->name = "preset_" + std::to_string(go->GetInstanceID());
    go->SetActive(true);
    goPreset.push_back(Ref<GameObject>(go));
    const GameClass::WeaponPreset& preset = wpArr[index];
    for (int row = 0; row < 5; ++row) {
        Transform* w = go->transform()->Find("w" + std::to_string(row));
        const auto& item = preset.it[static_cast<size_t>(row)];
        if (!w || !item) continue;
        if (Transform* icon = w->Find("icon")) {
            auto* rt = dynamic_cast<RectTransform*>(icon);
            auto* img = icon->gameObject()->GetComponent<Image>();
            if (rt && img) {
                // Rows 1 and 2 get icons a fifth larger: a 100 by 50 icon is fitted into 120 by
                // 60.
                const float k = row == 1 || row == 2 ? 1.2f : 1.0f;
                const Vector2 size = rt->sizeDelta;
                GUIDevWeapon::UpdateItemIcon(img, rt, item.get(), size.x * k, size.y * k, true, 0);
            }
        }
        if (Transform* t = w->Find("Text"))
            if (auto* text = t->gameObject()->GetComponent<Text>()) text->text = item->localname;
    }
    // Captures the index and not a reference, because wpArr is emptied and refilled when presets
    // are rolled again. The bounds test covers a tile that outlives its preset.
    Bind(go, [this, index] {
        if (index < wpArr.size()) SelectWeaponPreset(wpArr[index]);
    });
}

void HUDWeapon::SelectWeaponPreset(const GameClass::WeaponPreset& preset) {
    std::array<int, 5> ids{};
    // An empty row is sent as 0, so the five positions keep their meaning.
    for (size_t i = 0; i < ids.size(); ++i) ids[i] = preset.it[i] ? preset.it[i]->id : 0;
    if (Client::cs) Client::cs->send_selectweapon(ids);
    Show(false);
}
