/*
 * Turns an inventory item into the look of a grid tile. FillInvTile picks a filler by item type,
 * and the fillers write through InvTileParts, a set of plain pointers of which any may be null.
 * UIInvItem is the tile that is filled late: InitBase places it, InitButton binds the item and the
 * click, and CreateContent copies the template parts from GUIInv and hands them to FillInvTile.
 * Levels, seen marks and chosen skins are read from Prefs under keys that end in Main::gid.
 */
#include "inventory/UIInvItem.h"

#include <fmt/format.h>

#include <algorithm>
#include <string>

#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/GUIM.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/WeaponSkin.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "hud/HUD.h"
#include "inventory/Case.h"
#include "inventory/GUIInv.h"
#include "inventory/GUIPreview.h"
#include "weapons_data/WSkin.h"
#include "weapons_data/WeaponDataHandler.h"

static engine::ComponentType<UIInvItem> kUIInvItemType("UIInvItem");

namespace {

void Show(GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

// Changes only the ASCII letters a to z; the bytes of multi-byte UTF-8 characters fall outside
// that range and pass through as they are.
std::string Upper(std::string s) {
    for (char& c : s)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return s;
}

std::shared_ptr<engine::Texture2D> TeamIcon(int team) {
    // The optimized inventory uses the icons GUIInv already holds; otherwise the icon is requested
    // by path at each fill. Any team other than 1 gets the Ironhawk icon.
    if (Main::OptimizedInventory) return team == 1 ? GUIInv::m_StormjayIcon : GUIInv::m_IronhawkIcon;
    return engine::Texture2D::Load(team == 1 ? "icons/team_stormjay_icon" : "icons/team_ironhawk_icon");
}

void SetIconTexture(const InvTileParts& p, const std::string& path) {
    if (p.icon) p.icon->sprite = engine::Texture2D::Load(path);
}

void PadScale(GameObject* go) {
    // The scale is set, not multiplied, so filling the same tile twice does not shrink it further.
    if (go && GUIM::isPad()) go->transform()->SetLocalScale(Vector3(0.7f, 0.7f, 1));
}

void SetCount(const InvTileParts& p, const GameClass::InvItem& item) {
    if (!p.count) return;
    // A group of one shows no number; the badge starts at two.
    if (item.uiCount > 1) {
        Show(p.count, true);
        if (p.countText) p.countText->text = std::to_string(item.uiCount);
    } else {
        Show(p.count, false);
    }
}

void FillWeapon(const InvTileParts& p, const GameClass::InvItem& item, bool paced) {
    const auto& info = item.info;
    if (p.label && info) p.label->text = info->localname;
    if (info) GUIDevWeapon::UpdateItemIcon(p.icon, p.iconRect, info.get(), 200, 100, true, 0);

    // The progress record: by code name for the paced form, by item id for the whole one.
    int maxLevel = -1;  // -1: no record, the bar stays as the template has it
    if (paced && info) {
        auto data = WeaponDataHandler::GetMainData("c_" + info->codename);
        // Only records of prefix type 2 have the layout the cast below relies on. Any other type
        // leaves maxLevel at -1, the same as no record.
        if (data && data->PrefixType == 2)
            maxLevel = static_cast<const WeaponDataHandler::WDataIOPrefix2&>(*data).maxLevel;
    } else if (!paced) {
        if (auto data = WeaponDataHandler::GetMainData(item.id)) maxLevel = data->maxLevel;
    }
    int level = 0;
    // A record with maxLevel 0 means there is nothing to level, so the bar is hidden. The level
    // then stays 0 and cannot suppress the new-item mark further down.
    if (maxLevel >= 0 && maxLevel < 1) {
        Show(p.progress, false);
    } else if (maxLevel >= 1) {
        level = Prefs::GetInt(fmt::format("qv_inv_wp_{}_{}", item.id, Main::gid), 0);
        // The bar shows the share of levels reached: level 3 of 10 gives 0.1 * 3 = 0.3.
        if (p.fill) p.fill->fillAmount = 1.0f / static_cast<float>(maxLevel) * static_cast<float>(level);
    }
    // The existence of the key is what counts; its value is not read.
    const bool seen = Prefs::HasKey(fmt::format("qv_inv_{}_new_{}", item.id, Main::gid));
    // For an unseen weapon at level 2 the paced form hides the mark, while the whole form still
    // shows it.
    Show(p.newMark, paced ? level < 1 && !seen : !seen);
    Show(p.team, false);
    Show(p.select, false);
    Show(p.count, false);
    if (paced && item.IsUnlockable && p.back) p.back->color = HUD::color_weapon_dark;
}

void FillCharacterSkin(const InvTileParts& p, const GameClass::InvItem& item) {
    Show(p.progress, false);
    if (p.tile) p.tile->name = fmt::format("playerskin_{}", item.id);
    if (p.label) p.label->text = GUIInv::GetItemName(&item);
    SetIconTexture(p, fmt::format("gui/avatars/playerskin_{}", item.id));
    if (p.icon) p.icon->color = Color::white();
    if (p.icon) p.icon->spriteRect = engine::Rect(0, 0, 1, 1);
    if (p.iconRect) p.iconRect->sizeDelta = Vector2(140, 140);
    // An id outside the team table falls back to team 0 instead of reading past its end. The team
    // also indexes the colour tables below, so the values in `skinteam` have to be valid indexes
    // there.
    const int team = item.id >= 0 && item.id < static_cast<int>(GUIInv::skinteam.size())
                         ? GUIInv::skinteam[static_cast<size_t>(item.id)]
                         : 0;
    if (p.team)
        if (auto* img = p.team->GetComponent<engine::RawImage>()) {
            img->texture = TeamIcon(team);
            img->color = HUD::color_team_a50[static_cast<size_t>(team)];
        }
    if (Main::gid > 0 && p.select) {
        // With no saved choice the default is the team number itself, so the skin whose id equals
        // its team is marked. For team 1 without a key, that is skin 1.
        const int chosen = Prefs::GetInt(fmt::format("qvx_inv_playerskin_team{}_{}", team, Main::gid), team);
        if (chosen == item.id) {
            Show(p.select, true);
            if (auto* img = p.select->GetComponent<engine::Image>())
                img->color = HUD::color_team[static_cast<size_t>(team)];
        } else {
            Show(p.select, false);
        }
    }
    if (p.icon) PadScale(p.icon->gameObject());
    PadScale(p.team);
}

bool FillWeaponSkin(const InvTileParts& p, const GameClass::InvItem& item, float scale) {
    auto skin = WSkin::Get(item.id);
    // Leaves before any skin part is set; the caller learns of it through the false result.
    if (!skin) return false;
    if (p.tile) p.tile->name = fmt::format("weaponskin_{}", item.id);
    // The weapon's name keeps its case and the skin's is raised: "Rifle" and "red" give "Rifle
    // RED", and an item with uid 0 reads "Rifle RED[DEV]".
    std::string name = (skin->it ? skin->it->localname : std::string()) + " " + Upper(skin->localname);
    SetCount(p, item);
    if (item.uid < 1) name += "[DEV]";
    if (p.label) p.label->text = name;
    if (skin->it) GUIDevWeapon::UpdateItemIcon(p.icon, p.iconRect, skin->it.get(), 200, 100, true, 0);
    // Multiplies whatever size the rectangle holds now, so it belongs after the icon call that is
    // given the same rectangle.
    if (p.iconRect) p.iconRect->sizeDelta = p.iconRect->sizeDelta * scale;
    // The skin's own texture goes in last, over the icon of the plain weapon.
    SetIconTexture(p, "weapons/skins/" + skin->texturename + "_icon");
    Show(p.team, false);
    Show(p.select, false);
    Show(p.progress, false);
    // Clamping keeps the index within the seven rarity colours: -1 uses entry 0 and 9 uses entry
    // 6.
    if (p.back) p.back->color = HUD::color_case[static_cast<size_t>(std::clamp(skin->rarity, 0, 6))];
    if (Main::gid >= 1 && skin->it) {
        const int applied =
            Prefs::GetInt(fmt::format("qvx_inv_weaponskin_wid{}_{}", skin->it->id, Main::gid), 0);
        // The mark was hidden above and comes back only if this skin is the one saved for its
        // weapon.
        if (applied == item.id) {
            Show(p.select, true);
            if (p.select)
                if (auto* img = p.select->GetComponent<engine::Image>()) img->color = Color::white();
        }
    }
    return true;
}

void FillCase(const InvTileParts& p, const GameClass::InvItem& item) {
    if (p.tile) p.tile->name = fmt::format("case_{}", item.id);
    auto kind = Case::GetCase(item.id);
    // An unknown case still gets a tile, with its id in the label so that the bad entry can be
    // found; the other parts stay untouched.
    if (!kind) {
        if (p.label) p.label->text = fmt::format("ERROR_{}", item.id);
        return;
    }
    SetCount(p, item);
    std::string name = Upper(kind->localname) + " CASE";
    if (item.uid < 1) name += "[DEV]";
    if (p.label) p.label->text = name;
    if (p.iconRect) p.iconRect->sizeDelta = Vector2(140, 140);
    SetIconTexture(p, "icons/" + kind->texturename);
    if (p.icon) p.icon->color = Color::white();
    if (p.icon) p.icon->spriteRect = engine::Rect(0, 0, 1, 1);
    Show(p.team, false);
    Show(p.select, false);
    Show(p.progress, false);
    if (p.icon) PadScale(p.icon->gameObject());
}

}  // namespace

bool FillInvTile(const InvTileParts& p, const GameClass::InvItem& item, float scale, bool paced) {
    if (p.newText) p.newText->text = Lang::GetString("INVENTORY_NEW_ITEM");
    // Hidden for every type first, because only the weapon filler turns it on again.
    Show(p.newMark, false);
    switch (item.type) {
        case 0:
            FillWeapon(p, item, paced);
            break;
        case 1:
            FillCharacterSkin(p, item);
            break;
        case 2:
            return FillWeaponSkin(p, item, scale);
        case 3:
            FillCase(p, item);
            break;
        // An unknown type still counts as filled: the result is true and the remaining parts keep
        // their state.
        default:
            break;
    }
    return true;
}

void UIInvItem::InitBase(float x, float y) {
    // A provisional name, unique by instance id; the fillers for skins and cases replace it with
    // one built from the item id.
    gameObject()->name = fmt::format("item_{}", gameObject()->GetInstanceID());
    if (auto* rt = dynamic_cast<engine::RectTransform*>(transform())) rt->anchoredPosition = Vector2(x, y);
    transform()->SetLocalScale(Vector3(1, 1, 1));
}

void UIInvItem::InitButton(const std::shared_ptr<GameClass::InvItem>& it) {
    item = it;
    auto* button = GetComponent<engine::Button>();
    if (!button) button = gameObject()->AddComponent<engine::Button>();
    // The listener holds the item weakly, so a click handler does not keep a removed item alive.
    // If the item is gone by the time of the click, nothing opens.
    std::weak_ptr<GameClass::InvItem> weak = it;
    button->onClick.AddListener([weak] {
        if (auto target = weak.lock()) GUIPreview::SetPreview(1, target, -1);
    });
}

void UIInvItem::AddLeanTwean() {
    // The small size is set at once, so the tile is not seen at full size before the tween begins.
    // InitBase sets the scale to 1, so it has to run before this.
    transform()->SetLocalScale(Vector3(0.25f, 0.25f, 0.25f));
    engine::Tween::Scale(transform(), Vector3(1, 1, 1), 0.25f).SetEase(engine::Ease::OutCubic);
}

void UIInvItem::SetActive(bool val) {
    gameObject()->SetActive(val);
}

void UIInvItem::CreateContent(GUIInv* inventory, const std::shared_ptr<GameClass::InvItem>& it, float scale) {
    // `filled` makes a second call harmless, since it would otherwise copy every part again. A
    // call without inventory or item returns before the flag is set, so the tile can still be
    // filled later.
    if (!inventory || !it || filled) return;
    filled = true;
    Transform* self = transform();
    auto copy = [self](const Ref<GameObject>& part) -> GameObject* {
        if (!part) return nullptr;
        GameObject* go = engine::Instantiate(part.get(), self);
        // The copy takes the template's exact name and is switched on whatever the state of the
        // template. Fillers then hide what the item does not need.
        go->name = part->name;
        go->SetActive(true);
        return go;
    };
    // The rarity back under the icon, the marks over it.
    goBack = copy(inventory->goBaseItemBack);
    goIcon = copy(inventory->goBaseItemIcon);
    goLabel = copy(inventory->goBaseItemLabel);
    goTeam = copy(inventory->goBaseItemTeam);
    goSelect = copy(inventory->goBaseItemSelect);
    goProgress = copy(inventory->goBaseItemProgress);
    goNew = copy(inventory->goBaseItemNew);
    goCount = copy(inventory->goBaseItemCount);
    if (goProgress)
        if (Transform* f = goProgress->transform()->Find("fill")) goFill = f->gameObject();

    if (goIcon) {
        rtIcon = dynamic_cast<engine::RectTransform*>(goIcon->transform());
        imgIcon = goIcon->GetComponent<engine::Image>();
    }
    if (goBack) imgBack = goBack->GetComponent<engine::RawImage>();
    if (goLabel) tLabel = goLabel->GetComponent<engine::Text>();
    if (goFill) imgProgressFill = goFill->GetComponent<engine::Image>();
    if (goNew) tNew = goNew->GetComponentInChildren<engine::Text>(true);
    if (goCount) tCount = goCount->GetComponentInChildren<engine::Text>(true);

    // These pointers only borrow from the Refs above and serve for this one call; a part that was
    // not found stays null and is skipped.
    InvTileParts p;
    p.tile = gameObject();
    p.icon = imgIcon.get();
    p.iconRect = rtIcon.get();
    p.back = imgBack.get();
    p.label = tLabel.get();
    p.team = goTeam.get();
    p.select = goSelect.get();
    p.progress = goProgress.get();
    p.fill = imgProgressFill.get();
    p.newMark = goNew.get();
    p.newText = tNew.get();
    p.count = goCount.get();
    p.countText = tCount.get();
    FillInvTile(p, *it, scale, true);
}
