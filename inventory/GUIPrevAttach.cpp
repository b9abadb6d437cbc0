/*
 * Lets the player fit attachments to the previewed weapon and shows its stats. Opening stores the
 * item, builds one panel for each mount that offers a choice, reads the saved ids from Prefs and
 * fits them; closing writes them back and destroys the panels. The weapon in Shooter's slot 0 and
 * the item's attachment record are shared by all steps. Slots run from 0 to 4 and index both the
 * panels and the record, while categories run from 1 to 5, so a category is its slot plus one.
 * Panels must exist before the record is applied.
 */
#include "inventory/GUIPrevAttach.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "combat/Shooter.h"
#include "core/BaseItemInfo.h"
#include "core/GUIM.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/Tex2DCache.h"
#include "core/WeaponObject.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiTween.h"
#include "inventory/GUIPrevProgress.h"
#include "inventory/GUIPreview.h"
#include "inventory/UILine.h"
#include "inventory/UIWeaponAttachPanel.h"
#include "weapons_data/WSkin.h"

namespace {

// Passed as the uid with an attachment that ApplyAttach fits; taking one off passes 0.
constexpr int kBuiltInUid = 777;
constexpr int kScope = 4;
constexpr int kSkinnedStockItem = 69;
// Weapon ids whose magazine is handed to the skin code along with the body. Id 69 is also the one
// whose stock is handed over.
constexpr int kSkinnedMagazineItems[] = {69, 76, 79};
const Color kLineGrey(0.5f, 0.5f, 0.5f, 1);
const Color kOrange(225 / 255.f, 75 / 255.f, 0, 1);

// Item 12, slot 3 and gid 0 give "qv_inv_12_3_0". Loading and saving both build their keys here;
// with another format, attachments saved so far would no longer be found.
std::string SlotKey(int itemid, int slot) {
    return fmt::format("qv_inv_{}_{}_{}", itemid, slot, Main::gid);
}

// Accepts null and returns null for a missing path, so lookups can be nested and tested once at
// the point of use.
GameObject* Child(GameObject* go, std::string_view path) {
    if (!go) return nullptr;
    Transform* t = go->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

template <typename T>
T* Comp(GameObject* go, std::string_view path) {
    GameObject* c = Child(go, path);
    return c ? c->GetComponent<T>() : nullptr;
}

engine::RectTransform* RectOf(GameObject* go) {
    return go ? dynamic_cast<engine::RectTransform*>(go->transform()) : nullptr;
}

Transform* Canvas() {
    return GUIPreview::goCanvasPreview ? GUIPreview::goCanvasPreview->transform() : nullptr;
}

engine::MeshRenderer* RendererOf(const Ref<GameObject>& go) {
    return go ? go->GetComponent<engine::MeshRenderer>() : nullptr;
}

// "0.##": at most two decimals, no trailing zeros.
std::string Stat(float v) {
    // The trimming stops at the point, so whole numbers keep their zeros: 12.50 becomes "12.5",
    // and 100.00 becomes "100." and then "100". A tiny negative value ends as "-0" and is shown as
    // "0".
    std::string s = fmt::format("{:.2f}", v);
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s == "-0" ? "0" : s;
}

// For these weapon ids InitTTX shows damage alone, without mobility and magazine size.
bool OneBarWeapon(int id) {
    return id == 3 || id == 14 || id == 31 || (id >= 63 && id <= 86);
}

bool Rewards(const std::shared_ptr<GameClass::ProgressContent>& c, int id) {
    return c && c->unlock_id == id;
}

}  // namespace

GUIPrevAttach* GUIPrevAttach::cs = nullptr;
// Shared with the inventory, so changes to its attachment record are seen by every holder of the
// item.
std::shared_ptr<GameClass::InvItem> GUIPrevAttach::stored_item;

static engine::ComponentType<GUIPrevAttach> kGUIPrevAttachType("GUIPrevAttach");

void GUIPrevAttach::Awake() {
    cs = this;
}

void GUIPrevAttach::OnDestroy() {
    // Clears the pointer only if it still names this instance, as a newer one may have taken its
    // place.
    if (cs == this) cs = nullptr;
}

// The arguments are held by value, so the item stays alive during the wait. After frameskip frame
// ends the call is the same as a direct SetActive.
Routine GUIPrevAttach::cSetActive(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip) {
    for (int i = 0; i < frameskip; ++i) co_await WaitEndOfFrame();
    SetActive(val, std::move(item));
}

void GUIPrevAttach::SetActiveDelay(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip) {
    StartCoroutine(cSetActive(val, std::move(item), frameskip), "cSetActive");
}

// 0 saves and closes; any other value opens the view for the item.
void GUIPrevAttach::SetActive(int val, std::shared_ptr<GameClass::InvItem> item) {
    if (val == 0) {
        Close();
        return;
    }
    stored_item = std::move(item);
    Transform* canvas = Canvas();
    // Building happens once per opening. Close empties goPanelTTX, and that lets the next opening
    // build everything again.
    if (!goPanelTTX && canvas) {
        if (auto t = Template::Load("prefabs/inventory/weapon_panel_ttx")) {
            GameObject* go = engine::Instantiate(*t, canvas);
            go->name = fmt::format("PANEL_TTX{}", go->GetInstanceID());
            goPanelTTX = go;
            // The example bar is only a pattern: it stays hidden, and InitTTX switches on the
            // copies it makes.
            goBarExample = Child(go, "BarExample");
            if (goBarExample) goBarExample->SetActive(false);
        }
        goPanelAttach = Template::Load("prefabs/inventory/weapon_panel_attach");
        if (auto t = Template::Load("prefabs/inventory/weapon_preview_equip")) {
            GameObject* go = engine::Instantiate(*t, canvas);
            go->name = fmt::format("panel_equip_{}", go->GetInstanceID());
            goEquip = go;
            if (auto* name = Comp<engine::Text>(go, "wName"))
                name->text = stored_item && stored_item->info ? stored_item->info->localname : std::string();
            equipRT = RectOf(Child(go, "Slider"));
            equipSlider = Comp<engine::Slider>(go, "Slider");
            sliderFill = RectOf(Child(go, "Slider/Fill Area/Fill"));
        }
    }
    // The order counts: the first call makes the panels, the second fills the item's record from
    // Prefs, and the third needs both.
    FindAttach();
    LocalLoad(stored_item.get());
    ApplyAttConfig();
}

// Each call ties a slot to its category, its bone on the model and the side of the panel's own
// picture. Without a weapon no panels and no stat bars are made.
void GUIPrevAttach::FindAttach() {
    w = Shooter::weapon[0];
    if (!w) return;
    CreatePanelAttach("muzzle", 0, 1, w->trBoneMuzzle.get(), 2);
    CreatePanelAttach("foregrip", 1, 2, w->trBoneForegrip.get(), 2);
    CreatePanelAttach("magazine", 2, 3, w->trBoneMagazine.get(), 1);
    CreatePanelAttach("scope", 3, 4, w->trBoneScope.get(), 0);
    CreatePanelAttach("stock", 4, 5, w->trBoneStock.get(), 0);
    InitTTX();
}

void GUIPrevAttach::CreatePanelAttach(const std::string& name, int slot, int category, Transform* bone,
                                      int place) {
    // No bone means that the weapon has no such mount.
    if (!bone) return;
    // The counter grows with the mounts: four bones add 128 to its width and 4 to its maximum.
    if (equipRT) equipRT->sizeDelta = Vector2(equipRT->sizeDelta.x + 32, 32);
    if (equipSlider) equipSlider->maxValue += 1;
    Transform* canvas = Canvas();
    if (!goPanelAttach || !canvas) return;
    GameObject* go = engine::Instantiate(*goPanelAttach, canvas);
    auto* p = go->GetComponent<UIWeaponAttachPanel>();
    if (!p) {
        Object::Destroy(go);
        return;
    }
    p->Init(name, category, w);
    p->SetAnchoredPosition(catposition[static_cast<size_t>(slot)]);
    p->ChangeSelfImagePosition(place);
    // The listener holds a Ref, so a click after this component is gone does nothing.
    if (p->ActiveButton())
        p->ActiveButton()->onClick.AddListener([self = Ref<GUIPrevAttach>(this), slot] {
            if (self) self->OpenHideButtonHolder(slot);
        });
    // With fewer than two entries there is nothing to choose between. The slot then stays without
    // a panel, and the loops over the panels skip it.
    if (p->CreateSubitems() < 2) {
        Object::Destroy(go);
        return;
    }
    panel[static_cast<size_t>(slot)] = p;
    // Joins the bone on the model to the panel on screen. Drawn only for panels that are kept, so
    // no line ends at a destroyed one.
    auto lo = UILine::Create(bone, p->SelfImageTransform(), false, true, canvas);
    UILine::SetLineData(lo, 2, kLineGrey);
    const auto circle = Tex2DCache::Load("gui/img_circle32");
    UILine::SetLineStart(lo, circle, 8, kLineGrey);
    UILine::SetLineEnd(lo, circle, 8, kOrange);
    UILine::AddToList(lo);
}

void GUIPrevAttach::barttx::UpdateData(const std::string& key, float value, float max) {
    if (tLabel) tLabel->text = Lang::GetString(key);
    // The maximum goes in before the value, so the value is set against the new range and not cut
    // to the old one. All three sliders share one range, so their lengths can be compared.
    for (const auto& s : {slider, addSlider, delSlider})
        if (s) s->maxValue = max;
    if (slider) slider->SetValue(value);
    if (tStat) tStat->text = Stat(value);
}

void GUIPrevAttach::InitTTX() {
    barttxline.clear();
    if (!goPanelTTX || !goBarExample || !w || !w->it) return;
    // There is always at least one bar, which makes the access to the first element below valid
    // for every weapon.
    const int bars = OneBarWeapon(w->it->id) ? 1 : 3;
    for (int k = 0; k < bars; ++k) {
        GameObject* go = engine::Instantiate(goBarExample.get(), goPanelTTX->transform());
        go->name = fmt::format("bar_{}", go->GetInstanceID());
        go->SetActive(true);
        barttx b;
        b.go = go;
        b.tLabel = Comp<engine::Text>(go, "textLabel");
        b.slider = Comp<engine::Slider>(go, "Slider");
        b.addSlider = Comp<engine::Slider>(go, "Slider/addSlider");
        b.delSlider = Comp<engine::Slider>(go, "Slider/delSlider");
        b.tStat = Comp<engine::Text>(go, "textInt");
        barttxline.push_back(b);
    }
    barttxline[0].UpdateData("DAMAGE", static_cast<float>(w->damage), 100);
    if (bars == 3) {
        barttxline[1].UpdateData("MOBILITY", static_cast<float>(w->mobility), 100);
        barttxline[2].UpdateData("COUNT", static_cast<float>(w->magazine), 80);
    }
}

// Carries the saved record over to the model and the panels, slot by slot.
void GUIPrevAttach::ApplyAttConfig() {
    if (!stored_item || !stored_item->attcfg) return;
    for (size_t k = 0; k < panel.size(); ++k) {
        UIWeaponAttachPanel* p = panel[k].get();
        if (!p) continue;
        const int id = stored_item->attcfg->aid[k];
        // 0 is "none" in the record, whatever item 0 of the catalogue is.
        const GameClass::BaseItemInfo* info = id > 0 ? Items::GetItem(id) : nullptr;
        UIWeaponAttachPanelElement* entry = nullptr;
        // An id that is unknown to the catalogue or equals the panel's default counts as no
        // attachment, and entry 0 is used. A known id for which the panel has no entry leaves the
        // slot untouched.
        if (info && id != p->DefaultItemId) {
            entry = p->TryGetSubPanelAttachById(id);
        } else {
            entry = p->TryGetSubPanelAttach(0);
            info = nullptr;
        }
        if (entry) ApplyAttach(p, entry, info);
    }
}

// Searches the level steps for the one that rewards this attachment; if several do, the last one
// counts. A reward at index 3 sets level to 3 and is open once the weapon's current level is 4 or
// more. Attachments that no step rewards are locked and leave level at -1.
bool GUIPrevAttach::IsLockedAttach(const GameClass::BaseItemInfo* it, int& level) {
    level = -1;
    if (Main::gid == 0 || !it) return true;
    const auto& table = GUIPrevProgress::levels;
    for (int i = 0; i < std::min(table.wpcount, GUIPrevProgress::kLevels); ++i) {
        const auto& step = table.wp[static_cast<size_t>(i)];
        if (!step) continue;
        if (Rewards(step->fc, it->id)) {
            level = i;
        } else if (Rewards(step->pc, it->id)) {
            // A reward found only on the pc side of a step is closed without prime, so the search
            // ends here.
            if (Main::prime == 0) return true;
            level = i;
        }
    }
    if (level < 0) return true;
    const int wid = stored_item ? stored_item->id : -1;
    return level >= GUIPrevProgress::CurrentLevel(wid);
}

// Fits one attachment or takes it off, and keeps model, record, panel and counter in step. A null
// itemInfo means none. Nothing is written to Prefs until Close.
void GUIPrevAttach::ApplyAttach(UIWeaponAttachPanel* p, UIWeaponAttachPanelElement* /*subPanel*/,
                                const GameClass::BaseItemInfo* itemInfo) {
    if (!p || p->Category < 1 || p->Category > 5) return;
    const int category = p->Category;
    GameClass::AttachConfig* cfg = nullptr;
    if (stored_item) {
        if (!stored_item->attcfg) stored_item->attcfg = std::make_shared<GameClass::AttachConfig>();
        cfg = stored_item->attcfg.get();
    }
    int fitted = -1;
    // The attachment's own category picks the mount and the place in the record. The range check
    // keeps that index within the five entries.
    if (itemInfo && itemInfo->cat >= 1 && itemInfo->cat <= 5) {
        Shooter::CreateWeaponAttach(0, itemInfo->id, kBuiltInUid, itemInfo->cat, 0);
        if (cfg) cfg->aid[static_cast<size_t>(itemInfo->cat - 1)] = itemInfo->id;
        fitted = itemInfo->id;
    } else {
        itemInfo = nullptr;
        // A weapon with a default scope gets it back when the chosen one is removed; on the other
        // mounts the part is simply taken off.
        if (category == kScope && p->DefaultItemId > 0) {
            Shooter::CreateWeaponAttach(0, p->DefaultItemId, kBuiltInUid, kScope, 0);
            fitted = p->DefaultItemId;
        } else {
            Shooter::CreateWeaponAttach(0, -1, 0, category, 0);
        }
        // The record holds 0 even if the default scope is now fitted, so CalcEquip does not count
        // it and the next load takes the path for none again.
        if (cfg) cfg->aid[static_cast<size_t>(category - 1)] = 0;
    }
    p->SetActiveItemAttach(itemInfo, fitted);
    if (cs) cs->CalcEquip();
    if (category != kScope) return;
    // A scope can change which texture the skin puts on the weapon.
    const auto& w = p->_weapon;
    if (!w || !w->it) return;
    const int wid = w->it->id;
    // The chosen skin is stored by weapon id and gid; 0 is used when nothing has been saved.
    const int skin = Prefs::GetInt(fmt::format("qvx_inv_weaponskin_wid{}_{}", wid, Main::gid), 0);
    engine::MeshRenderer* stock = wid == kSkinnedStockItem ? RendererOf(w->goStock) : nullptr;
    engine::MeshRenderer* magazine = nullptr;
    for (int m : kSkinnedMagazineItems)
        if (wid == m) magazine = RendererOf(w->goMagazine);
    WSkin::ApplySkin(wid, skin, itemInfo ? itemInfo->id : 0, RendererOf(w->goWeapon), stock, magazine);
}

// Counts the mounts that hold a known attachment and have a panel, then flashes the slider's fill:
// down to half opacity and, a tenth of a second after the start, back to full.
void GUIPrevAttach::CalcEquip() {
    int value = 0;
    if (stored_item && stored_item->attcfg)
        for (size_t k = 0; k < panel.size(); ++k) {
            const int id = stored_item->attcfg->aid[k];
            if (id > 0 && Items::GetItem(id) && panel[k]) ++value;
        }
    if (equipSlider) equipSlider->SetValue(static_cast<float>(value));
    auto* fill = sliderFill ? sliderFill->gameObject()->GetComponent<engine::Image>() : nullptr;
    if (!fill) return;
    engine::UiTween::Color(fill, Color(kOrange.r, kOrange.g, kOrange.b, 0.5f), 0.05f);
    // The delayed call can come after Close has destroyed the slider, so it checks a Ref and not a
    // bare pointer.
    Ref<engine::Image> img(fill);
    engine::Tween::DelayedCall(fill, 0.1f, [img] {
        if (img) engine::UiTween::Fade(img.get(), 1, 0.05f);
    });
}

// Keeps at most one panel open: the others are closed first, then the clicked one is toggled, so a
// second click on it closes it.
void GUIPrevAttach::OpenHideButtonHolder(int i) {
    if (i < 0 || i >= static_cast<int>(panel.size())) return;
    for (size_t k = 0; k < panel.size(); ++k)
        if (static_cast<int>(k) != i && panel[k]) panel[k]->SetOpened(false);
    UIWeaponAttachPanel* p = panel[static_cast<size_t>(i)].get();
    if (!p) return;
    p->SetOpened(!p->IsOpened);
    GUIPrevProgress* track = GUIPrevProgress::cs;
    if (!track || !track->goPanel) return;
    // The skin panel's tab bar and side panel come with that panel; the level strip steps aside.
    track->goPanel->SetActive(!p->IsOpened);
    // The stat panel moves down while an attachment panel is open and returns to the top when it
    // closes.
    if (auto* rt = RectOf(goPanelTTX.get()))
        engine::UiTween::AnchorPosY(rt, p->IsOpened ? posDownTTX : posTopTTX, 0.25f)
            .SetEase(engine::Ease::InOutSine);
}

// The lines are updated after the turn, so that they meet the bones where they are in this frame.
void GUIPrevAttach::Update() {
    std::vector<engine::Touch> touches;
    for (int k = 0; k < engine::Input::touchCount(); ++k) touches.push_back(engine::Input::GetTouch(k));
    TurnWeapon(touches);
    UILine::UpdateList();
}

// One finger turns the weapon. Touches in the strip at the bottom of the screen are left out, as
// are touches that did not move.
void GUIPrevAttach::TurnWeapon(const std::vector<engine::Touch>& touches) {
    if (touches.size() != 1 || !w || !w->goWeapon) return;
    const engine::Touch& t = touches[0];
    if (t.position.y <= GUIM::YRES(kTurnZone)) return;
    if (t.deltaPosition.x == 0 && t.deltaPosition.y == 0) return;
    Transform* tr = w->goWeapon->transform();
    const Vector3 e = tr->localEulerAngles();
    float pitch = e.x - 0.5f * t.deltaPosition.y;
    // Brings angles over 180 back below zero before the limit. With a pitch of 350 and a drag of
    // 20, 340 becomes -20 and is kept; without this step it would be clamped to 30.
    if (pitch > 180) pitch -= 360;
    pitch = std::clamp(pitch, -30.0f, 30.0f);
    // Only the pitch is limited; sideways the weapon can be turned all the way round.
    tr->SetLocalEulerAngles(Vector3(pitch, e.y - t.deltaPosition.x, e.z));
}

// Saving comes first, as the record is reached through stored_item, which is released at the end.
void GUIPrevAttach::Close() {
    LocalSave(stored_item.get());
    for (auto& p : panel) {
        if (p) Object::Destroy(p->gameObject());
        p = nullptr;
    }
    UILine::ClearList();
    if (goPanelTTX) Object::Destroy(goPanelTTX.get());
    if (goEquip) Object::Destroy(goEquip.get());
    goPanelTTX = nullptr;
    goEquip = nullptr;
    barttxline.clear();
    w.reset();
    stored_item.reset();
}

GameClass::AttachConfig GUIPrevAttach::LocalLoadConfig(int itemid, int localid) {
    GameClass::AttachConfig config;
    for (int k = 0; k < 5; ++k) {
        // With a nonzero localid, catalogue ids are turned into numbers within their category,
        // counted from 1 so that 0 still means none. If a category starts at 100, id 104 becomes
        // 5.
        int id = Prefs::GetInt(SlotKey(itemid, k), 0);
        // Attachment categories are 1 (muzzle) to 5 (stock).
        if (localid != 0 && id > 0) id = id + 1 - Items::catoffset[static_cast<size_t>(k + 1)];
        config.aid[static_cast<size_t>(k)] = id;
    }
    return config;
}

// What Prefs holds replaces the record in memory, and a slot never saved becomes 0.
void GUIPrevAttach::LocalLoad(GameClass::InvItem* item) {
    if (!item) return;
    if (!item->attcfg) item->attcfg = std::make_shared<GameClass::AttachConfig>();
    for (int k = 0; k < 5; ++k)
        item->attcfg->aid[static_cast<size_t>(k)] = Prefs::GetInt(SlotKey(item->id, k), 0);
    // Marks the item as seen the first time it is loaded here; a mark already present is left as
    // it is.
    const std::string seen = fmt::format("qv_inv_{}_new_{}", item->id, Main::gid);
    if (!Prefs::HasKey(seen)) Prefs::SetInt(seen, 1);
}

// Writes all five slots, zeros included. Otherwise an attachment that was taken off would come
// back at the next load.
void GUIPrevAttach::LocalSave(const GameClass::InvItem* item) {
    if (!item || !item->attcfg) return;
    for (int k = 0; k < 5; ++k)
        Prefs::SetInt(SlotKey(item->id, k), item->attcfg->aid[static_cast<size_t>(k)]);
}
