/*
 * Builds the killed-by card on demand, fills it with the kill's data and runs its opening and
 * closing. `Show` is the entry: it calls `Make`, which instantiates the template once and caches
 * the widget handles, then writes texts and pictures and starts the unfold and the timed hide.
 * Both `Hide` and that timed call end in `HideCard`, which leaves the object in place for the next
 * use, while `Clear` destroys it so that `Make` has to build again. Missing text widgets are
 * tolerated because each text write goes through `SetText`.
 */
#include "hud/HUDBadge.h"

#include <fmt/format.h>

#include "core/BaseItemInfo.h"
#include "core/GUIDevWeapon.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/SceneLookup.h"
#include "core/WeaponSkin.h"
#include "engine/render/Texture2D.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "hud/HUD.h"
#include "hud/MatchScreens.h"
#include "match/PLH.h"
#include "weapons_data/WSkin.h"

using engine::Ease;
using engine::Tween;
using SceneLookup::FindComponentBelow;

static engine::ComponentType<HUDBadge> kHUDBadgeType("HUDBadge");

HUDBadge* HUDBadge::cs = nullptr;

namespace {

constexpr float kShowTime = 5.0f;
constexpr float kUnfoldTime = 0.2f;

void SetText(const Ref<engine::Text>& t, const std::string& s) {
    if (t) t->text = s;
}

// Upper case for the letters the text tables use: ASCII, Latin-1 accented letters and Cyrillic;
// anything else is kept as it is.
std::string Upper(const std::string& s) {
    // The text is walked as UTF-8 bytes. A Cyrillic letter can change its lead byte as well as its
    // second byte, so a pair is decoded to a code point, shifted and encoded anew: D1 80 is
    // U+0440, minus 0x20 is U+0420, written as D0 A0.
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 'a' && c <= 'z') {
            out += static_cast<char>(c - 32);
            continue;
        }
        if (i + 1 < s.size() && (c == 0xC3 || c == 0xD0 || c == 0xD1)) {
            const auto d = static_cast<unsigned char>(s[i + 1]);
            unsigned cp = ((c & 0x1Fu) << 6) | (d & 0x3Fu);
            // 0xF7 is the division sign, which sits among the lower-case letters but has no
            // capital. U+00FF is left out too, because its capital lies outside Latin-1.
            if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7)
                cp -= 0x20;  // à..þ
            else if (cp >= 0x430 && cp <= 0x44F)
                cp -= 0x20;  // а..я
            else if (cp >= 0x450 && cp <= 0x45F)
                cp -= 0x50;  // ѐ..џ
            out += static_cast<char>(0xC0 | (cp >> 6));
            out += static_cast<char>(0x80 | (cp & 0x3F));
            // The second byte is already consumed, so the loop must step over it or it would be
            // copied again as a stray byte.
            ++i;
            continue;
        }
        out += static_cast<char>(c);
    }
    return out;
}

// Shared by `Hide` and the timed call. A null card is accepted, so hiding before the first `Show`
// or after `Clear` does nothing.
void HideCard(GameObject* card) {
    if (!card) return;
    card->SetActive(false);
    Tween::Kill(card);
}

}  // namespace

void HUDBadge::OnDestroy() {
    // Only the registered instance clears the pointer, so destroying an older component does not
    // unregister a newer one.
    if (cs == this) cs = nullptr;
}

bool HUDBadge::IsShown() {
    return cs && cs->goBadge && cs->goBadge->activeSelf();
}

// Returns true at once when a card exists. `goBadge` is set only after instantiation succeeds, so
// a failed attempt is repeated at the next `Show`. The caller must have checked `Main::goCanvas`,
// which is dereferenced here.
bool HUDBadge::Make() {
    if (goBadge) return true;
    const std::shared_ptr<Template> tmpl = Template::Load("prefabs/ui/Badge");
    if (!tmpl) return false;
    GameObject* go = engine::Instantiate(*tmpl, Main::goCanvas->transform());
    if (!go) return false;
    go->name = fmt::format("badge_{}", go->GetInstanceID());
    if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform()))
        rt->anchoredPosition = Vector2(0, -200);
    goBadge = go;
    imgIcon = FindComponentBelow<engine::Image>(go, "Main/Icon");
    tName = FindComponentBelow<engine::Text>(go, "Main/Playername");
    tID = FindComponentBelow<engine::Text>(go, "Main/Playerid");
    tHeader = FindComponentBelow<engine::Text>(go, "Header/Text");
    imgWeapon = FindComponentBelow<engine::Image>(go, "Weapon");
    rtWeapon = FindComponentBelow<engine::RectTransform>(go, "Weapon");
    tDeathScore0 = FindComponentBelow<engine::Text>(go, "Stats/Death/Score0");
    tDeathText0 = FindComponentBelow<engine::Text>(go, "Stats/Death/Text0");
    tDeathScore1 = FindComponentBelow<engine::Text>(go, "Stats/Death/Score1");
    tDeathText1 = FindComponentBelow<engine::Text>(go, "Stats/Death/Text1");
    tDamageScore0 = FindComponentBelow<engine::Text>(go, "Stats/Damage/Score0");
    tDamageText0 = FindComponentBelow<engine::Text>(go, "Stats/Damage/Text0");
    tDamageScore1 = FindComponentBelow<engine::Text>(go, "Stats/Damage/Score1");
    tDamageText1 = FindComponentBelow<engine::Text>(go, "Stats/Damage/Text1");
    tWeaponname = FindComponentBelow<engine::Text>(go, "Stats/Weaponname");
    return true;
}

void HUDBadge::Show(int avatar, const std::string& playername, int playerid, int wid, int skinid, int ufrags,
                    int efrags, int udamage, int edamage) {
    if (!Main::goCanvas || !Main::goCanvas->activeSelf()) return;
    if (!Make()) return;
    goBadge->SetActive(true);

    HUDScore::SetAvatar(imgIcon.get(), avatar);
    if (imgIcon) imgIcon->color = Color::white();
    SetText(tName, PLH::EscapeRich(playername));
    if (playerid == 0) SetText(tID, "");
    SetText(tHeader, Lang::GetString("YOU_KILLED_BY"));

    // A weapon the catalogue lacks leaves the picture and the name line as they were.
    if (const GameClass::BaseItemInfo* item = Items::GetItem(wid)) {
        // The item's own icon is applied first because it also sets up the picture's size; the
        // skin branch below then replaces only the sprite.
        GUIDevWeapon::UpdateItemIcon(imgWeapon.get(), rtWeapon.get(), item, 160, 80, true, -1);
        if (skinid < 1) {
            SetText(tWeaponname, item->localname);
            if (tWeaponname) tWeaponname->color = Color::white();
        } else if (static_cast<size_t>(skinid) < WSkin::skin.size() &&
                   WSkin::skin[static_cast<size_t>(skinid)]) {
            // The skin id indexes the table directly. Ids below 1 took the other branch, so the
            // cast cannot see a negative number, and both the table's end and an empty slot were
            // ruled out before this dereference.
            const GameClass::WeaponSkin& s = *WSkin::skin[static_cast<size_t>(skinid)];
            // The icon's size and texture rectangle stay; a missing skin picture keeps the item's.
            if (auto tex = engine::Texture2D::Load("weapons/skins/" + s.texturename + "_icon");
                tex && imgWeapon)
                imgWeapon->sprite = tex;
            SetText(tWeaponname, (s.it ? s.it->localname : std::string()) + " " + Upper(s.localname));
            if (tWeaponname && s.rarity >= 0 && s.rarity < static_cast<int>(HUD::color_case.size()))
                tWeaponname->color = HUD::color_case[static_cast<size_t>(s.rarity)];
        }
    }

    // In the widget names 0 is the local player's column and 1 the killer's, in both the frag and
    // the damage row.
    SetText(tDeathScore0, std::to_string(ufrags));
    SetText(tDeathScore1, std::to_string(efrags));
    SetText(tDamageScore0, std::to_string(udamage));
    SetText(tDamageScore1, std::to_string(edamage));
    const std::string you = Lang::GetString("BADGE_YOU"), enemy = Lang::GetString("BADGE_ENEMY");
    SetText(tDeathText0, you);
    SetText(tDamageText0, you);
    SetText(tDeathText1, enemy);
    SetText(tDamageText1, enemy);

    // A pending hide of an earlier card is left running: it hides this one too.
    Transform* t = goBadge->transform();
    // A reused card is still at full width from its last unfold, so the width is set back to 1
    // percent before the tween; height and depth stay at 1.
    t->SetLocalScale(Vector3(0.01f, 1, 1));
    Tween::Scale(t, Vector3(1, 1, 1), kUnfoldTime).SetEase(Ease::Linear);
    // The callback keeps its own handle to the card instead of `this`, so it does not depend on
    // the component or on what `goBadge` holds by then.
    Tween::DelayedCall(goBadge.get(), kShowTime, [card = goBadge] { HideCard(card.get()); });
}

void HUDBadge::Hide() {
    HideCard(goBadge.get());
}

void HUDBadge::Clear() {
    if (!goBadge) return;
    // The tweens go first so that none is left running on a destroyed object. The emptied handle
    // is what makes `Make` build a new card.
    Tween::Kill(goBadge.get());
    Object::DestroyImmediate(goBadge.get());
    goBadge = {};
}

Routine HUDBadge::cHide() {
    // `goBadge` is read after the wait, so this hides whichever card exists at that moment, or
    // nothing after a `Clear`.
    co_await WaitSeconds(kShowTime);
    Hide();
}
