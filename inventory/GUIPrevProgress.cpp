/*
 * Draws the level track of the previewed weapon as a strip of tiles, a free row and a prime row,
 * and opens an unlock card when a tile is tapped. SetActive builds the strip from a prefab and
 * CreateItems fills it from the level table and the weapon's current level. CreateTile gives a
 * tile with content a state, 0 (opened), 1 (next) or 2 (locked), which the tap hands to OpenAttach
 * to choose the buttons. Buying only sends a request; UpdateProgress redraws the strip. The level
 * table is static and stays filled after closing.
 */
#include "inventory/GUIPrevProgress.h"

#include <fmt/format.h>

#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/Tex2DCache.h"
#include "engine/scene/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "engine/ui/UiTween.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPreview.h"
#include "menus/GUIHome.h"
#include "menus/ScreenShotter.h"
#include "net/MasterClient.h"

using GameClass::ProgressContent;
using GameClass::WeaponProgress;

Hook<GUIPrevProgress::LevelTable(std::string_view, std::string_view)> GUIPrevProgress::loadLevels;
GUIPrevProgress::LevelTable GUIPrevProgress::levels;
GUIPrevProgress* GUIPrevProgress::cs = nullptr;
std::shared_ptr<GameClass::InvItem> GUIPrevProgress::stored_item;

static engine::ComponentType<GUIPrevProgress> kGUIPrevProgressType("GUIPrevProgress");

namespace {

constexpr int kFeatured = 2;
// Turns a level's cost into its price in gear by whole division: 1000 gives 40, and 1010 also
// gives 40, the remainder being dropped.
constexpr int kGearDivisor = 25;

// Gives null for a null object as well as for a path that is not there. The helpers below pass
// that on, so a prefab without some part simply goes without that change.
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

engine::RectTransform* Rect(GameObject* go) {
    return go ? go->GetComponent<engine::RectTransform>() : nullptr;
}

// The part is gone at once, not at the end of the frame, so a later lookup while the same tile is
// being built finds nothing and skips it.
void Kill(GameObject* go, std::string_view path) {
    if (GameObject* c = Child(go, path)) Object::DestroyImmediate(c);
}

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

void SetText(GameObject* go, std::string_view path, const std::string& s) {
    if (auto* t = Comp<engine::Text>(go, path)) t->text = s;
}

void Place(GameObject* go, Vector2 pos) {
    if (auto* rt = Rect(go)) rt->anchoredPosition = pos;
}

// A raw image or, where the template has a plain image, that image.
void SetTexture(GameObject* go, std::shared_ptr<engine::Texture2D> tex) {
    if (!go) return;
    if (auto* r = go->GetComponent<engine::RawImage>())
        r->texture = std::move(tex);
    else if (auto* i = go->GetComponent<engine::Image>())
        i->sprite = std::move(tex);
}

// The kinds are the values of require_type: 0 and 1 are coins, which Payable can check; 2 and 3
// are levels to reach, which cannot be paid.
std::string CostIcon(int type) {
    switch (type) {
        case 0:
            return "icons/coin_hard";
        case 1:
            return "icons/coin_soft";
        case 2:
            return "icons/weapon_level";
        case 3:
            return "icons/player_level";
        default:
            return {};
    }
}

void SetCostIcon(GameObject* go, int type) {
    const std::string path = CostIcon(type);
    // Other requirement kinds keep the template's icon.
    if (!path.empty()) SetTexture(go, Tex2DCache::Load(path));
}

// The free content alone decides this for both rows of a level, so a level with only prime content
// is not featured.
bool Featured(const WeaponProgress& wp) {
    return wp.fc && wp.fc->unlock_type == kFeatured;
}

std::shared_ptr<engine::Texture2D> IconOf(const ProgressContent* c) {
    return c && c->unlock_item ? c->unlock_item->icon : nullptr;
}

std::string CodeName(const ProgressContent* c) {
    return c && c->unlock_item ? c->unlock_item->codename : std::string();
}

void Pulse(GameObject* go, float scale, float half, bool expo) {
    if (!go) return;
    auto h = engine::Tween::Scale(go->transform(), scale, half).SetLoops(2, engine::LoopType::Yoyo);
    if (expo) h.SetEase(engine::Ease::InExpo);
}

}  // namespace

// The loadLevels hook is left as it is, because CreateItems calls it again for the next weapon.
void GUIPrevProgress::ResetStatic() {
    cs = nullptr;
    stored_item.reset();
    levels = {};
}

void GUIPrevProgress::Awake() {
    cs = this;
}

void GUIPrevProgress::OnDestroy() {
    // Only the registered panel clears the pointer, so a newer one is not unregistered by the end
    // of an older one.
    if (cs == this) cs = nullptr;
}

// The item is taken by value, so the coroutine keeps it alive during the wait even if the caller
// lets go of it. With a frameskip of 0 SetActive runs without waiting.
Routine GUIPrevProgress::cSetActive(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip) {
    for (int i = 0; i < frameskip; ++i) co_await WaitEndOfFrame();
    SetActive(val, std::move(item));
}

void GUIPrevProgress::SetActiveDelay(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip) {
    StartCoroutine(cSetActive(val, std::move(item), frameskip), "cSetActive");
}

void GUIPrevProgress::SetActive(int val, std::shared_ptr<GameClass::InvItem> item) {
    // With `show` off the call does nothing at all, for closing as well as for opening.
    if (!show) return;
    if (val == 0) {
        // The unlock card hangs under the ScreenShotter's goBlur and not under goPanel, so
        // removing the panel would leave it on screen.
        ReturnAttach();
        if (goPanel) Object::Destroy(goPanel.get());
        // The test for goPanel below decides whether to build, so it is cleared here; the other
        // two pointed into the destroyed panel.
        goPanel = nullptr;
        goPanelParent = nullptr;
        pgoItem = nullptr;
        stored_item.reset();
        return;
    }
    if (!goPanel) {
        auto t = Template::Load("prefabs/inventory/weapon_scroll_progress");
        Transform* canvas = GUIPreview::goCanvasPreview ? GUIPreview::goCanvasPreview->transform() : nullptr;
        // Stops before stored_item changes, so a missing prefab or canvas leaves the earlier state
        // as it was.
        if (!t || !canvas) return;
        GameObject* go = engine::Instantiate(*t, canvas);
        go->name = fmt::format("SCROLL_RECT{}", go->GetInstanceID());
        goPanel = go;
        srContent = go->GetComponent<engine::ScrollRect>();
        rtScrollNull = Comp<engine::RectTransform>(go, "scrollnull");
        goPanelParent = nullptr;
        pgoItem = nullptr;
        if (auto* rt = srContent ? srContent->content.get() : nullptr) goPanelParent = rt->gameObject();
        // Used only when the scroll rect has no content of its own. The lookup has to come before
        // the rename below, after which this name is gone.
        if (!goPanelParent) goPanelParent = Child(go, "CONTENT_ATTACH");
        if (goPanelParent)
            goPanelParent->name = fmt::format("CONTENT_ATTA{}", goPanelParent->GetInstanceID());
        pgoItem = Child(goPanelParent.get(), "attach");
        // The template tile stays inactive: CreateTile switches on its copies, and UpdateProgress
        // tells it from real tiles by this flag.
        Show(pgoItem.get(), false);
    }
    stored_item = std::move(item);
    CreateItems();
}

// The result counts the passed levels and is therefore also the index of the next one: 3 means
// that tiles 0 to 2 are opened and tile 3 is next. It is 0 while wpload is not set and for an id
// outside the table.
int GUIPrevProgress::CurrentLevel(int wid) {
    if (!GUIInv::wpload || wid < 0 || wid >= static_cast<int>(GUIInv::wp.size())) return 0;
    return GUIInv::wp[static_cast<size_t>(wid)];
}

// Level requirements give false, so their card shows the info text instead of a buy button. The
// soft coins belong to the GUIHome instance, so without one a soft cost counts as not payable.
bool GUIPrevProgress::Payable(const WeaponProgress& wp) {
    if (wp.require_type == 0) return GUIHome::client_hard >= wp.require_count;
    if (wp.require_type == 1) return GUIHome::cs && GUIHome::cs->client_soft >= wp.require_count;
    return false;
}

void GUIPrevProgress::CreateItems() {
    if (!stored_item || !stored_item->info) return;
    // Loaded before the check for the strip, so the attachment editor's lock rule has its levels
    // even when there is nothing to draw on.
    levels = loadLevels("progress", stored_item->info->codename);
    // Keeps the count between 0 and kLevels whatever the loader returns, since the loop below uses
    // it as the bound for indexing.
    levels.wpcount = std::clamp(levels.wpcount, 0, kLevels);
    if (!goPanelParent) return;
    const int current = CurrentLevel(stored_item->id);
    bool featured = false;
    for (int i = 0; i < levels.wpcount; ++i) {
        const auto& wp = levels.wp[static_cast<size_t>(i)];
        // A level without an entry leaves a gap, because the position of a tile comes from its
        // index and not from the tiles before it.
        if (!wp) continue;
        CreateTile(i, wp->fc.get(), 0, current);
        CreateTile(i, wp->pc.get(), 1, current);
        if (Featured(*wp)) featured = true;
    }
    // 100 per level, 10 spare, and 100 once if there is a featured level, whose tile is wider: 10
    // levels with one featured give 1110.
    if (auto* rt = Rect(goPanelParent.get()))
        rt->sizeDelta = Vector2(static_cast<float>(levels.wpcount * 100 + 10 + (featured ? 100 : 0)), 200);
    // A weapon without levels: the scroll rect gets the empty content first, so it does not keep
    // pointing at the destroyed one. With goPanelParent null UpdateProgress then does nothing.
    if (levels.wpcount == 0 && srContent) {
        srContent->content = rtScrollNull;
        Object::Destroy(goPanelParent.get());
        goPanelParent = nullptr;
    }
}

// Makes the tile of one row for level i: row 0 is the free content at y 0, row 1 the prime content
// at y 100. A null `c` gives a plain grey tile that shows only the level number, counted from 1.
void GUIPrevProgress::CreateTile(int i, const ProgressContent* c, int row, int current) {
    const auto wp = levels.wp[static_cast<size_t>(i)];
    if (!pgoItem || !wp) return;
    const bool featured = Featured(*wp);
    const float x = static_cast<float>(i * 100);
    Transform* parent = goPanelParent->transform();
    if (!c) {
        // The featured tile spans both rows, so an empty tile here would lie on top of it.
        if (featured) return;
        GameObject* go = engine::Instantiate(pgoItem.get(), parent);
        go->SetActive(true);
        go->name = fmt::format("item_{}", go->GetInstanceID());
        Place(go, Vector2(x, row == 0 ? 0.f : 100.f));
        for (const char* n : {"icon", "cost/text", "cost", "lock", "line", "curr", "label"}) Kill(go, n);
        SetText(go, "lvl", std::to_string(i + 1));
        if (auto* bg = Comp<engine::Image>(go, "bg"))
            bg->color = Color(130 / 255.f, 130 / 255.f, 130 / 255.f, 1);
        return;
    }
    GameObject* go = engine::Instantiate(pgoItem.get(), parent);
    go->name = fmt::format("item_{}", go->GetInstanceID());
    if (featured) {
        if (auto* rt = Rect(go)) rt->sizeDelta = Vector2(250, 190);
        Place(go, Vector2(x, 0));
    } else {
        Place(go, Vector2(x, row == 0 ? 0.f : 100.f));
    }
    go->SetActive(true);
    Show(Child(go, "lvl"), false);

    SetTexture(Child(go, "icon"), IconOf(c));
    if (auto* t = Comp<engine::Text>(go, "label")) t->fontStyle = engine::FontStyle::Normal;
    SetText(go, "cost/text", std::to_string(wp->require_count));
    SetCostIcon(Child(go, "cost"), wp->require_type);
    if (auto* bg = Comp<engine::Image>(go, "bg"))
        bg->color = Color(50 / 255.f, 75 / 255.f, 100 / 255.f, 150 / 255.f);
    // With 10 levels and current level 3, the line stays on free tiles 0 to 8 and the curr mark on
    // free tile 3 only.
    if (i + 1 == levels.wpcount || row == 1) Kill(go, "line");
    if (!(i == current && row == 0)) Kill(go, "curr");
    if (row == 1) {
        if (auto* bg = Comp<engine::Image>(go, "bg"))
            bg->color = Color(150 / 255.f, 150 / 255.f, 50 / 255.f, 150 / 255.f);
        Kill(go, "cost");
        Place(Child(go, "icon"), Vector2(0, 0));
    }
    int state = 2;
    // With current level 3, tiles 0 to 2 are opened, tile 3 is next and the rest are locked. A
    // prime tile of a passed level keeps its lock and state 2 while Main::prime is 0.
    if (i < current) {
        if (row == 1 && Main::prime == 0) {
            state = 2;
        } else {
            state = 0;
            Kill(go, "lock");
        }
    } else {
        state = i == current ? 1 : 2;
    }
    if (auto* b = go->GetComponent<engine::Button>()) {
        const int wid = stored_item->id;
        // The listener shares ownership of the level entry, so a reload of the table does not pull
        // it away, and it checks the panel before calling it.
        b->onClick.AddListener([self = Ref<GUIPrevProgress>(this), wp, state, wid, i] {
            if (self) self->OpenAttach(wp, state, wid, i);
        });
    }
    if (featured) {
        if (auto* rt = Rect(go)) rt->sizeDelta = Vector2(190, 190);
        Place(Child(go, "lock"), Vector2(-84, 84));
        Place(Child(go, "cost"), Vector2(-24, -82));
        SetText(go, "label", Lang::GetString(CodeName(c)));
        if (GameObject* icon = Child(go, "icon")) {
            if (c->unlock_item)
                GUIDevWeapon::UpdateItemIcon(icon->GetComponent<engine::Image>(), Rect(icon),
                                             c->unlock_item.get(), 170, 100, true, 0);
            Place(icon, Vector2(0, 0));
        }
    } else {
        Kill(go, "label");
    }
}

void GUIPrevProgress::UpdateProgress() {
    if (!goPanel || !goPanelParent) return;
    Transform* content = goPanelParent->transform();
    // Runs backwards because each immediate removal shifts the later children down by one.
    // Inactive children stay, among them the template that CreateItems needs next.
    for (int k = content->childCount() - 1; k >= 0; --k) {
        GameObject* tile = content->GetChild(k)->gameObject();
        if (tile->activeSelf()) Object::DestroyImmediate(tile);
    }
    CreateItems();
}

// Shows the free and prime content of one level with the buttons that fit `state`. A card still
// open is closed first, so there is one at a time.
void GUIPrevProgress::OpenAttach(std::shared_ptr<WeaponProgress> wp, int state, int wid, int level) {
    if (!wp) return;
    ReturnAttach();
    auto* shot = gameObject()->AddComponent<ScreenShotter>();
    // Recorded before the checks below, so ReturnAttach can still remove the ScreenShotter when
    // the card cannot be built.
    shotter = shot;
    auto t = Template::Load("prefabs/ui/UnlockBar");
    if (!shot || !shot->goBlur || !t) return;
    GameObject* bar = engine::Instantiate(*t, shot->goBlur->transform());
    bar->name = fmt::format("unlockbar_{}", bar->GetInstanceID());
    bar->SetActive(true);
    goBar = bar;
    bar->transform()->SetLocalScale(Vector3(1, 0.1f, 1));
    engine::Tween::Scale(bar->transform(), Vector3(1, 1, 1), 0.25f).SetEase(engine::Ease::InOutSine);

    // Has to run before the card is renamed further down, as the path would no longer match
    // afterwards.
    Show(Child(bar, "attach/done"), false);
    auto* back = Comp<engine::Button>(bar, "Back");
    if (back)
        back->onClick.AddListener([self = Ref<GUIPrevProgress>(this)] {
            if (self) self->ReturnAttach();
        });
    SetText(bar, "Back/Text", Lang::GetString("BUY_RETURN"));

    // The free card; a level without free content leaves it empty.
    GameObject* card = Child(bar, "attach");
    const ProgressContent* fc = wp->fc.get();
    if (card) {
        card->name = fmt::format("attachf_{}", card->GetInstanceID());
        GameObject* icon = Child(card, "icon");
        // Ids from 100 up get a fixed 128 icon and a description. Lower ids have their icon fitted
        // by UpdateItemIcon and no description, and a missing item empties the icon.
        if (fc && fc->unlock_id > 99) {
            if (auto* rt = Rect(icon)) rt->sizeDelta = Vector2(128, 128);
            SetTexture(icon, IconOf(fc));
            SetText(card, "desc", Lang::GetString(CodeName(fc) + "_DESC"));
        } else {
            if (fc && fc->unlock_item && icon)
                GUIDevWeapon::UpdateItemIcon(icon->GetComponent<engine::Image>(), Rect(icon),
                                             fc->unlock_item.get(), 140, 140, true, 0);
            else
                SetTexture(icon, nullptr);
            SetText(card, "desc", "");
        }
        SetText(card, "header", fc ? Lang::GetString(CodeName(fc)) : std::string());
    }
    Show(Child(bar, "Detail"), false);
    SetText(bar, "cost/text", std::to_string(wp->require_count));
    SetCostIcon(Child(bar, "cost/icon"), wp->require_type);
    SetText(bar, "primetext", "");

    if (card && wp->pc && wp->pc->unlock_id != 0) {
        // Copied after the free card is filled, so the copy starts with the same look and only the
        // icon, texts and background are replaced. Both then slide to their places side by side.
        GameObject* pcard = engine::Instantiate(card, bar->transform());
        pcard->name = fmt::format("attachp_{}", pcard->GetInstanceID());
        const ProgressContent* pc = wp->pc.get();
        engine::UiTween::AnchorPosX(Rect(card), -180, 0.35f).SetEase(engine::Ease::InOutSine);
        engine::UiTween::AnchorPosX(Rect(pcard), 20, 0.35f).SetEase(engine::Ease::InOutSine);
        SetTexture(Child(pcard, "icon"), IconOf(pc));
        SetText(pcard, "header", Lang::GetString(CodeName(pc)));
        SetText(pcard, "desc", Lang::GetString(CodeName(pc) + "_DESC"));
        struct Side {
            GameObject* card;
            float hx, dx;
            engine::TextAnchor align;
        };
        // The texts go to the outer sides, mirrored: those of the left card to negative x, aligned
        // right, those of the right card to positive x, aligned left, so both run up against their
        // card.
        for (const Side& s : {Side{card, -220, -235, engine::TextAnchor::UpperRight},
                              Side{pcard, 220, 235, engine::TextAnchor::UpperLeft}}) {
            for (const char* n : {"header", "desc"}) {
                if (auto* tx = Comp<engine::Text>(s.card, n)) {
                    tx->horizontalOverflow = engine::HorizontalWrapMode::Wrap;
                    tx->alignment = s.align;
                }
            }
            Place(Child(s.card, "header"), Vector2(s.hx, 64));
            Place(Child(s.card, "desc"), Vector2(s.dx, 0));
        }
        if (auto* bg = Comp<engine::Image>(pcard, "bg")) bg->color = Color(1, 1, 0, 50 / 255.f);
        SetText(bar, "primetext", Lang::GetString("ATTACH_NEED_PRIME"));
    }

    goBuy = Child(bar, "Buy");
    goInfo = Child(bar, "Info");
    goBuyGear = nullptr;
    goSelector = nullptr;
    goSelect = nullptr;
    auto* buy = goBuy ? goBuy->GetComponent<engine::Button>() : nullptr;
    const bool signedIn = Main::gid != 0;
    if (state == 1 && signedIn) {
        // Set even when the cost can be paid, because ChangeSelector may show this text later when
        // the gear does not suffice.
        SetText(bar, "Info/Text", Lang::GetString("NOT_COINS"));
        if (Payable(*wp)) {
            Show(goInfo.get(), false);
            if (buy)
                buy->onClick.AddListener([self = Ref<GUIPrevProgress>(this), buy, back, wid, level] {
                    if (self) self->BuyAttach(buy, back, wid, level);
                });
            SetText(bar, "Buy/Text", Lang::GetString("BUY_ATTACH"));
        } else {
            Show(goBuy.get(), false);
        }
    } else if (state == 1) {
        Show(goBuy.get(), false);
        SetText(bar, "Info/Text", Lang::GetString("NEED_AUTH"));
    } else if (state == 2) {
        Show(goBuy.get(), false);
        SetText(bar, "Info/Text", Lang::GetString("NEED_OPEN_PREV"));
    } else {
        // An opened level has nothing to buy and nothing to explain.
        Show(goBuy.get(), false);
        Show(goInfo.get(), false);
    }
    if (Main::prime > 0) Show(Child(bar, "primetext"), false);

    // The choice between coins and gear appears only for a player who owns gear. It replaces the
    // single cost with two prices, for example 1000 coins or 40 gear.
    if (GUIHome::cs && GUIHome::cs->client_gear >= 1) {
        if (auto ts = Template::Load("prefabs/ui/ub_selector")) {
            Show(Child(bar, "cost/text"), false);
            Show(Child(bar, "cost/icon"), false);
            GameObject* sel = engine::Instantiate(*ts, bar->transform());
            sel->name = fmt::format("ub_selector_{}", sel->GetInstanceID());
            goSelector = sel;
            SetText(sel, "cost0/text", std::to_string(wp->require_count));
            SetText(sel, "cost1/text", std::to_string(wp->require_count / kGearDivisor));
            goSelect = Child(sel, "active");
            auto* b = sel->GetComponent<engine::Button>();
            if (!b) b = sel->AddComponent<engine::Button>();
            b->onClick.AddListener([self = Ref<GUIPrevProgress>(this), wp, state] {
                if (self) self->ChangeSelector(wp, state);
            });
        }
        if (goSelector && state == 1 && Main::gid > 0 && goBuy) {
            if (auto tb = Template::Load("prefabs/ui/ub_button")) {
                // Placed inside the buy button before that is copied, so the gear button gets one
                // as well; the last image named icon in the copy then takes the gear coin.
                GameObject* ub = engine::Instantiate(*tb, goBuy->transform());
                ub->name = "ub_button";
            }
            SetText(goBuy.get(), "Text", "");
            GameObject* gear = engine::Instantiate(goBuy.get(), bar->transform());
            gear->name = fmt::format("buygear_{}", gear->GetInstanceID());
            goBuyGear = gear;
            engine::RawImage* last = nullptr;
            for (auto* r : gear->GetComponentsInChildren<engine::RawImage>(true))
                if (r->gameObject()->name == "icon") last = r;
            if (last) last->texture = Tex2DCache::Load("icons/coin_gear");
            if (auto* gb = gear->GetComponent<engine::Button>()) {
                // The copy carries the buy button's listeners; it answers only as the gear button.
                gb->onClick.RemoveAllListeners();
                gb->onClick.AddListener([self = Ref<GUIPrevProgress>(this), gb, back, wid, level] {
                    if (self) self->BuyAttachGear(gb, back, wid, level);
                });
            }
            // Stays hidden until ChangeSelector switches to gear, since a new card starts on
            // coins.
            gear->SetActive(false);
        }
    }
    InitSelector();
}

void GUIPrevProgress::InitSelector() {
    if (!goSelector) return;
    // 0 is the coin side and 1 the gear side. Starting at 0 matches the buy button that OpenAttach
    // has just set up.
    selectstate = 0;
    Pulse(goSelect.get(), 1.5f, 0.15f, false);
}

void GUIPrevProgress::ChangeSelector(const std::shared_ptr<WeaponProgress>& wp, int state) {
    if (!wp) return;
    selectstate = selectstate == 0 ? 1 : 0;
    if (goSelect) {
        Pulse(goSelect.get(), 0.75f, 0.1f, true);
        // The marker sits at x -50 for coins and 50 for gear. Its move takes 0.1, as long as the
        // first leg of the pulse, so it arrives when it is smallest.
        engine::UiTween::AnchorPos(Rect(goSelect.get()),
                                   Vector2(static_cast<float>(selectstate * 100 - 50), 0), 0.1f)
            .SetEase(engine::Ease::InExpo);
    }
    // The marker moves in every state, but only the next level of a signed-in player has buttons
    // to swap; otherwise the card keeps what OpenAttach showed.
    if (state != 1 || Main::gid <= 0) return;
    // All three are hidden first, so at most one of them is visible after the choice below.
    Show(goBuy.get(), false);
    Show(goBuyGear.get(), false);
    Show(goInfo.get(), false);
    if (selectstate == 1) {
        // Gear stands in for soft coins only. For other costs the gear side shows neither a button
        // nor the info text.
        if (wp->require_type != 1) return;
        const int gear = GUIHome::cs ? GUIHome::cs->client_gear : 0;
        // The same whole division as the price shown on the selector, so a cost of 1010 is met by
        // 40 gear.
        if (gear >= wp->require_count / kGearDivisor)
            Show(goBuyGear.get(), true);
        else
            Show(goInfo.get(), true);
    } else {
        if (Payable(*wp))
            Show(goBuy.get(), true);
        else
            Show(goInfo.get(), true);
    }
}

// The button is switched off before the request goes out, so a second tap sends nothing. It is not
// switched on again here; a card opened anew gets fresh buttons. `level` is the tile's index,
// counted from 0.
void GUIPrevProgress::BuyAttach(engine::Button* b, engine::Button* /*back*/, int wid, int level) {
    if (b) b->SetInteractable(false);
    if (MasterClient::cs) MasterClient::cs->send_buywp(wid, level);
}

// Works like BuyAttach but sends the gear request. The price is not sent, only the weapon and the
// level.
void GUIPrevProgress::BuyAttachGear(engine::Button* b, engine::Button* /*back*/, int wid, int level) {
    if (b) b->SetInteractable(false);
    if (MasterClient::cs) MasterClient::cs->send_buywpgear(wid, level);
}

// Does nothing when no card is open, so callers need not check. goBlur is reached through the
// shotter and so goes first; it takes the bar, its child, along, which is why goBar is only
// cleared.
void GUIPrevProgress::ReturnAttach() {
    if (!shotter) return;
    if (shotter->goBlur) Object::Destroy(shotter->goBlur.get());
    Object::Destroy(shotter.get());
    shotter = nullptr;
    goBar = nullptr;
}
