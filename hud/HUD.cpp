/*
 * Drives the in-match display: health, ammo, scores, timer, team icons, scope overlays, touch
 * stick and screen effects. Awake looks up the widgets by scene path and publishes the instance in
 * cs; the static setters go through cs and do nothing while it is null. Instant changes are
 * written straight to the widgets. Fades, flashes and the timer instead store colours, flags and
 * points in time, from which Update works out what to draw in each frame. Widgets that were not
 * found stay null, so they are tested before use.
 */
#include "hud/HUD.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/BaseItemInfo.h"
#include "core/ButtonData.h"
#include "core/GUIDevWeapon.h"
#include "core/GUIM.h"
#include "core/Lang.h"
#include "core/Main.h"
#include "core/PlayerData.h"
#include "core/SceneLookup.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Tween.h"
#include "hud/HUDIndicator.h"
#include "match/Controll.h"
#include "match/PLH.h"

using engine::Image;
using engine::RawImage;
using engine::RectTransform;
using engine::Text;
using engine::Texture2D;
using SceneLookup::FindAndHide;
using SceneLookup::FindComponent;
using SceneLookup::FindObject;

HUD* HUD::cs = nullptr;
// Indexed by team, 0 blue and 1 orange, with white or grey as the third entry. ResetStatic fills
// these tables.
std::array<Color, 3> HUD::color_team, HUD::color_team_dark, HUD::color_team_a50;
Color HUD::color_yellow;
std::array<Color, 7> HUD::color_case;
Color HUD::color_weapon_dark;
std::array<Ref<GameObject>, 12> HUD::goButtonUI;
std::array<Ref<GameObject>, 3> HUD::goBarUI;
int HUD::moneytype = 0;
bool HUD::ChatActive = false;
std::vector<std::shared_ptr<Texture2D>> HUD::sPowerup;

static engine::ComponentType<HUD> kHUDType("HUD");

namespace {

// Turns a 0 to 255 channel into the 0 to 1 range of Color: 200 becomes about 0.78.
constexpr float k255 = 1.0f / 255.0f;

// The scope attachments' code names, in the order of the overlays.
constexpr std::array<const char*, 13> kScopeNames = {
    "mars", "reddot", "sightmark", "eotech",   "aimpoint",  "acog", "sniper",
    "pso",  "he509t", "trubrite",  "spitfire", "ballistic", "jgbg"};

// Touch-control widgets by key index; empty names have none.
constexpr std::array<const char*, 12> kButtonPaths = {"Canvas/Button_shootzone",
                                                      "Canvas/Move_back",
                                                      "",
                                                      "Canvas/Menu_bar",
                                                      "Canvas/Button_shoot",
                                                      "Canvas/Button_zoom",
                                                      "Canvas/Button_jump",
                                                      "Canvas/Weapon_icon",
                                                      "Canvas/Menu_score",
                                                      "Canvas/Menu_chat",
                                                      "",
                                                      ""};
// The position in this list is the index into goBarUI, so the order and the count have to match
// that array.
constexpr std::array<const char*, 3> kBarPaths = {"Canvas/HealthArmor_bar", "Canvas/Ammo_bar",
                                                  "Canvas/ChatZone"};

void SetActive(const Ref<GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}

// Formats seconds as minutes and seconds: 125 gives 02:05. Negative time shows as 00:00, and from
// 100 minutes on the first part simply grows wider.
std::string TimeText(int left) {
    if (left < 0) left = 0;
    return fmt::format("{:02}:{:02}", left / 60, left % 60);
}

}  // namespace

int HUD::iPowerupID = -1;
float HUD::tPowerupEnd = 0.0f;

// Puts the shared state back to its starting values. The widget references and power-up textures
// are only let go here, while cs becomes null, so setters do nothing until another HUD awakes.
void HUD::ResetStatic() {
    cs = nullptr;
    iPowerupID = -1;
    tPowerupEnd = 0.0f;
    color_team = {Color(114 * k255, 212 * k255, 1, 1), Color(1, 212 * k255, 114 * k255, 1),
                  Color(1, 1, 1, 1)};
    color_team_dark = {Color(0, 150 * k255, 1, 1), Color(1, 150 * k255, 0, 1), Color(0.5f, 0.5f, 0.5f, 1)};
    color_team_a50 = {Color(114 * k255, 212 * k255, 1, 0.5f), Color(1, 212 * k255, 114 * k255, 0.5f),
                      Color(1, 1, 1, 0.5f)};
    color_yellow = Color(1, 200 * k255, 0, 1);
    color_case = {Color(200 * k255, 200 * k255, 200 * k255, 1),
                  Color(0, 100 * k255, 1, 1),
                  Color(127 * k255, 50 * k255, 1, 1),
                  Color(1, 50 * k255, 50 * k255, 1),
                  Color(1, 200 * k255, 0, 1),
                  Color(50 * k255, 200 * k255, 50 * k255, 1),
                  Color(0.1f, 0.1f, 0.1f, 1)};
    color_weapon_dark = Color(120 * k255, 120 * k255, 120 * k255, 1);
    for (auto& g : goButtonUI) g.reset();
    for (auto& g : goBarUI) g.reset();
    moneytype = 0;
    ChatActive = false;
    sPowerup.clear();
}

// The tables hold their values from the start, before any test or start-up resets them.
static const bool kTablesReady = [] {
    // This has to stay below the definitions of the static members. Objects in one source file are
    // initialised from top to bottom, so an earlier call would touch arrays and vectors that are
    // not constructed yet.
    HUD::ResetStatic();
    return true;
}();

// --- creation ------------------------------------------------------------------------------------

void HUD::Awake() {
    // The newest HUD takes over as the target of the static setters.
    cs = this;
    FindWidgets();
    FindKillIcon();
}

// Collects the widgets once, so the per-frame code never searches the scene. A wrong path gives a
// null reference and that part of the display stays unchanged, so renaming a scene object means
// changing its path here.
void HUD::FindWidgets() {
    HealthArmorBar = FindComponent<Image>("Canvas/HealthArmor_bar");
    health_text = FindComponent<Text>("Canvas/HealthArmor_bar/Health_text");
    health_line = FindComponent<Image>("Canvas/HealthArmor_bar/Health_line");
    health_line_rect = FindComponent<RectTransform>("Canvas/HealthArmor_bar/Health_line");
    health_icon = FindComponent<Image>("Canvas/HealthArmor_bar/Health_icon");
    armor_text = FindComponent<Text>("Canvas/HealthArmor_bar/Armor_text");
    armor_line = FindComponent<Image>("Canvas/HealthArmor_bar/Armor_line");
    armor_line_rect = FindComponent<RectTransform>("Canvas/HealthArmor_bar/Armor_line");
    // Five places per side; RefreshTop takes its limit from the size of these arrays.
    for (int i = 0; i < 5; ++i) {
        player_left[i] = FindComponent<Image>(fmt::format("Canvas/TopBar/Top_left_p{}", i));
        player_right[i] = FindComponent<Image>(fmt::format("Canvas/TopBar/Top_right_p{}", i));
    }
    score0_text = FindComponent<Text>("Canvas/TopBar/Top_left_text");
    score1_text = FindComponent<Text>("Canvas/TopBar/Top_right_text");
    timer_text = FindComponent<Text>("Canvas/TopBar/Top_timer_text");
    ammo_clip_text = FindComponent<Text>("Canvas/Ammo_bar/Ammo_clip");
    ammo_backpack_text = FindComponent<Text>("Canvas/Ammo_bar/Ammo_backpack");
    weapon_icon = FindComponent<Image>("Canvas/Weapon_icon/icon");
    weapon_rt = FindComponent<RectTransform>("Canvas/Weapon_icon/icon");
    goWeaponSelect = FindAndHide("Canvas/Weapon_select");
    // The parent was hidden just above, so this lookup and those for the slots have to reach
    // inactive objects too.
    rWeaponSelect = FindComponent<RectTransform>("Canvas/Weapon_select/Select");
    constexpr std::array<const char*, 4> kSlotNames = {"Primary", "Secondary", "Melee", "Special"};
    for (int i = 0; i < 4; ++i) {
        std::string path = std::string("Canvas/Weapon_select/") + kSlotNames[i];
        imgSlot[i] = FindComponent<Image>(path);
        rtSlot[i] = FindComponent<RectTransform>(path);
    }
    goWeaponDrop = FindAndHide("Canvas/Button_drop");
    imgWeaponDrop = FindComponent<Image>("Canvas/Button_drop");
    imgFade = FindComponent<Image>("CanvasDamage/Fade");
    goBuy = FindAndHide("Canvas/Button_buy");
    goBuyHint = FindAndHide("Canvas/Button_buy/Hint");
    // Start fills in the translated text, once Awake has found the widget.
    if (goBuyHint) tBuyHint = FindComponent<Text>("Canvas/Button_buy/Hint/Text");
    rtJoyBack = FindComponent<RectTransform>("Canvas/Move_back");
    imgJoyMove = FindComponent<Image>("Canvas/Move_back");
    rtJoyMove = FindComponent<RectTransform>("Canvas/Move_stick");
    imgJoyStick = FindComponent<Image>("Canvas/Move_stick");
    if (!rtJoyMove) Debug::LogError("error load movestick");
    goButtonZoom = FindObject("Canvas/Button_zoom");
    goButtonShootzone = FindAndHide("Canvas/Button_shootzone");
    goChatZone = FindAndHide("Canvas/ChatZone");
    if (goChatZone) {
        rtChatZone = goChatZone->GetComponent<RectTransform>();
        trChatZone = goChatZone->transform();
    }
    goChatSelect = FindAndHide("Canvas/Menu_chat/selector");
    rtChatSelect = FindComponent<RectTransform>("Canvas/Menu_chat/selector");
    imgChat = FindComponent<Image>("Canvas/Menu_chat/Menu_icon");
    textChat = FindComponent<Text>("Canvas/Menu_chat/team");
    imgChatSel = FindComponent<Image>("Canvas/Menu_chat/selector/icon");
    textChatSel = FindComponent<Text>("Canvas/Menu_chat/selector/team");
    goMoney = FindObject("Canvas/Money");
    tMoney = FindComponent<Text>("Canvas/Money/Text");
    goMoneyAdd = FindAndHide("Canvas/Money/Add");
    goFlashImg = FindAndHide("Canvas/FlashImg");
    imgFlashImg = FindComponent<RawImage>("Canvas/FlashImg");
    goFlashFill = FindAndHide("Canvas/FlashFill");
    imgFlashFill = FindComponent<RawImage>("Canvas/FlashFill");

    // Loaded once and shared: TeamSprite hands out these pointers, so refreshing the top bar loads
    // nothing.
    icon_ct = Texture2D::Load("icons/team_ct");
    if (!icon_ct) Debug::LogError("error");
    icon_ct2 = Texture2D::Load("icons/team_ct2");
    icon_ct4 = Texture2D::Load("icons/team_ct4");
    icon_ct6 = Texture2D::Load("icons/team_ct6");
    icon_ct8 = Texture2D::Load("icons/team_ct8");
    icon_ct10 = Texture2D::Load("icons/team_ct10");
    icon_t = Texture2D::Load("icons/team_t");
    icon_t3 = Texture2D::Load("icons/team_t3");
    icon_t5 = Texture2D::Load("icons/team_t5");
    icon_t7 = Texture2D::Load("icons/team_t7");
    icon_t9 = Texture2D::Load("icons/team_t9");
    icon_t11 = Texture2D::Load("icons/team_t11");
    icon_death = Texture2D::Load("icons/icon_death");

    // Overlay i belongs to kScopeNames[i], and SetZoom relies on that match. Clearing first keeps
    // a second run from appending duplicates.
    scopeui.clear();
    scopeui.reserve(kScopeNames.size());
    for (const char* name : kScopeNames) scopeui.emplace_back(name);

    // An empty path is recognised by its first character and leaves a null entry, here at indexes
    // 2, 10 and 11. Code that uses goButtonUI must expect those gaps.
    for (size_t i = 0; i < kButtonPaths.size(); ++i)
        goButtonUI[i] = *kButtonPaths[i] ? FindObject(kButtonPaths[i]) : nullptr;
    for (size_t i = 0; i < kBarPaths.size(); ++i) goBarUI[i] = FindObject(kBarPaths[i]);

    // On a pad the top bar is shrunk to 72 percent on each axis.
    if (GUIM::isPad())
        if (GameObject* top = FindObject("Canvas/TopBar"))
            top->transform()->SetLocalScale(Vector3(0.72f, 0.72f, 0.72f));
    // The extra button exists only with voxelplayer set, and only if both the canvas and the
    // prefab are found; otherwise it is left out without a message.
    if (Controll::voxelplayer) {
        GameObject* canvas = FindObject("Canvas");
        auto block = Template::Load("Prefabs/button_block");
        if (canvas && block)
            if (GameObject* b = engine::Instantiate(*block, canvas->transform())) b->name = "Button_block";
    }
}

void HUD::Start() {
    if (tBuyHint) tBuyHint->text = Lang::GetString("GAME_BUY_MENU");
}

void HUD::OnDestroy() {
    // A newer HUD may have put itself into cs before this one is destroyed, and that pointer must
    // survive.
    if (cs == this) cs = nullptr;
}

// --- per frame -----------------------------------------------------------------------------------

void HUD::Update() {
    // The steps shown here return at once when their effect is not running or the displayed second
    // has not changed, so calling them in each frame costs little.
    UpdateWeaponSelect();
    UpdateFade();
    UpdateTimer();
    UpdateFadeBar();
    UpdateKI();
    UpdateMoney();
    UpdateFlash();
    // The keyboard's chat shortcuts, while a match is on screen.
    if (!engine::Input::touchSupported() && Main::goCanvas && Main::goCanvas->activeInHierarchy())
        UpdateChatPC();
}

// The alpha falls in a straight line from transparent to zero: with a strength of 0.5 over 2
// seconds it is 0.25 after one second. Once the time has passed, fadecoloralpha is written one
// last time and the flag goes off.
void HUD::UpdateFade() {
    if (!inFade) return;
    float now = Time::time();
    if (now > fadetime) {
        inFade = false;
        if (imgFade) imgFade->color = fadecoloralpha;
        return;
    }
    fadecolor.a = (fadetime - now) / fadesec * transparent;
    if (imgFade) imgFade->color = fadecolor;
}

// The text is rebuilt only when the whole second changes. Elapsed time is cut down to full
// seconds: 90 seconds set and 2.7 elapsed leave 88. The result may go below zero, which TimeText
// shows as 00:00.
void HUD::UpdateTimer() {
    int left = timer_sec - static_cast<int>(Time::time() - ttimeleft);
    if (left == timer_sec_int) return;
    timer_sec_int = left;
    WriteTimer(left);
}

void HUD::WriteTimer(int left) {
    if (timer_text) timer_text->text = TimeText(left);
}

void HUD::UpdateFadeBar() {
    if (!inBarFade) return;
    float now = Time::time();
    if (now > barfadetime) {
        inBarFade = false;
        if (HealthArmorBar) HealthArmorBar->color = barfadecolordefault;
        return;
    }
    // The extra amount shrinks to zero and is added to the red and alpha of the default colour:
    // with a strength of 0.4 it is 0.2 at half time. Green and blue stay as SetFadeBar passed them
    // until the default colour is restored.
    float k = (barfadetime - now) / barfadesec * bartransparent;
    barfadecolor.r = barfadecolordefault.r + k;
    barfadecolor.a = barfadecolordefault.a + k;
    if (HealthArmorBar) HealthArmorBar->color = barfadecolor;
}

// A flash holds its strength until tFlashTime and then clears until tFlashFullTime.
void HUD::UpdateFlash() {
    if (!bActiveFlash) return;
    float now = Time::time();
    // Tested before the clearing phase for a reason: if both times are equal, tFlashClearTime is
    // zero, and this return comes before the division by it.
    if (now > tFlashFullTime) {
        bActiveFlash = false;
        // Drops this widget's share of the picture, so the texture is not held after the flash.
        if (imgFlashImg) imgFlashImg->texture.reset();
        SetActive(goFlashImg, false);
        SetActive(goFlashFill, false);
        return;
    }
    if (now > tFlashTime) {
        // With 2 seconds of clearing, the alpha is 0.5 when one second is left.
        cFlash.a = (tFlashFullTime - now) / tFlashClearTime;
        if (imgFlashFill) imgFlashFill->color = cFlash;
        if (imgFlashImg) imgFlashImg->color = cFlash;
    }
}

// --- setters -------------------------------------------------------------------------------------

void HUD::SetHealth(int health, int armor) {
    HUD* h = cs;
    if (!h) return;
    // Serves health and armour alike. The line is 140 wide at 100, so 50 draws 70; above 100 the
    // line stays full while the text shows the real number.
    auto bar = [](const Ref<Text>& text, const Ref<RectTransform>& line, int value) {
        if (text) text->text = std::to_string(value);
        // A negative value (never sent by a sound server) draws an empty bar, not a flipped one.
        float w = value > 100 ? 140.0f : 140.0f * static_cast<float>(std::max(value, 0)) / 100.0f;
        if (line) line->sizeDelta = Vector2(w, 20);
    };
    bar(h->health_text, h->health_line_rect, health);
    bar(h->armor_text, h->armor_line_rect, armor);
    // The warning colour starts below 20, so exactly 20 still has the normal one. Only the health
    // widgets change colour, not the armour.
    const Color& c = health < 20 ? h->trr : h->trw;
    if (h->health_icon) h->health_icon->color = c;
    if (h->health_text) h->health_text->color = c;
    if (h->health_line) h->health_line->color = c;
}

void HUD::SetScore(int s0, int s1) {
    HUD* h = cs;
    if (!h) return;
    // From four digits on, both texts may shrink between sizes 24 and 8 to fit. Both are switched
    // together so that they follow the same rule, and the setting stays on for later, smaller
    // scores.
    if (s0 >= 1000 || s1 >= 1000)
        for (const auto& t : {h->score0_text, h->score1_text})
            if (t) {
                t->resizeTextForBestFit = true;
                t->resizeTextMaxSize = 24;
                t->resizeTextMinSize = 8;
            }
    if (h->score0_text) h->score0_text->text = std::to_string(s0);
    if (h->score1_text) h->score1_text->text = std::to_string(s1);
}

void HUD::SetAmmo(int ammo, int backpack) {
    HUD* h = cs;
    if (!h) return;
    if (h->ammo_clip_text) h->ammo_clip_text->text = std::to_string(ammo);
    if (h->ammo_backpack_text) h->ammo_backpack_text->text = std::to_string(backpack);
}

void HUD::SetWeapon(const GameClass::BaseItemInfo* it) {
    if (HUD* h = cs)
        GUIDevWeapon::UpdateItemIcon(h->weapon_icon.get(), h->weapon_rt.get(), it, 200, 100, false, 0);
}

// Makes the icon fully transparent and leaves its sprite in place, so the widget itself stays
// active.
void HUD::ClearWeaponIcon() {
    if (HUD* h = cs; h && h->weapon_icon) h->weapon_icon->color = Color(0, 0, 0, 0);
}

// Empties the texts instead of writing 0, so an empty clip and no ammo display remain
// distinguishable.
void HUD::ClearAmmo() {
    HUD* h = cs;
    if (!h) return;
    if (h->ammo_clip_text) h->ammo_clip_text->text.clear();
    if (h->ammo_backpack_text) h->ammo_backpack_text->text.clear();
}

// A scopeid of zero means no scope, and the zoom button is hidden.
void HUD::SetScopeButton(int scopeid) {
    if (HUD* h = cs) SetActive(h->goButtonZoom, scopeid != 0);
}

// Team 0 has its own icons for even skins from 2 to 10, and any other team value uses the odd ones
// from 3 to 11. A skin outside its team's set gets the plain icon: team 0 with skin 3 gives
// icon_ct.
std::shared_ptr<Texture2D> HUD::TeamSprite(int team, int skin) const {
    if (team == 0) switch (skin) {
            case 2:
                return icon_ct2;
            case 4:
                return icon_ct4;
            case 6:
                return icon_ct6;
            case 8:
                return icon_ct8;
            case 10:
                return icon_ct10;
            default:
                return icon_ct;
        }
    switch (skin) {
        case 3:
            return icon_t3;
        case 5:
            return icon_t5;
        case 7:
            return icon_t7;
        case 9:
            return icon_t9;
        case 11:
            return icon_t11;
        default:
            return icon_t;
    }
}

// Rebuilds both rows from the player table, so it has to be called again after a change of team,
// skin or life.
void HUD::RefreshTop() {
    HUD* h = cs;
    if (!h) return;
    size_t left = 0, right = 0;
    for (const auto& p : PLH::player) {
        if (!p) continue;
        Ref<Image> place;
        // Places are handed out in table order, without gaps. A player beyond the last place, or
        // in neither team 0 nor team 1, is skipped.
        if (p->team == 0 && left < h->player_left.size())
            place = h->player_left[left++];
        else if (p->team == 1 && right < h->player_right.size())
            place = h->player_right[right++];
        else
            continue;
        if (!place) continue;
        // A dead player keeps the place and shows the death icon, so the row still tells the size
        // of the team.
        if (p->health != 0) {
            place->sprite = h->TeamSprite(p->team, p->skin);
            place->color = Color(1, 1, 1, 1);
        } else {
            place->sprite = h->icon_death;
            place->color = h->tr;
        }
    }
    // Clears the places from the first unused one on: with three players on a side, places 3 and 4
    // lose their sprite. Without this, players who left would stay visible.
    auto dim = [h](auto& places, size_t from) {
        for (size_t i = from; i < places.size(); ++i)
            if (places[i]) {
                places[i]->color = h->tr;
                places[i]->sprite.reset();
            }
    };
    dim(h->player_left, left);
    dim(h->player_right, right);
}

// Starts the full-screen fade and replaces one that is still running. The time has to be above
// zero, since UpdateFade divides by it.
void HUD::SetFade(const Color& c, float time, float tr) {
    HUD* h = cs;
    if (!h) return;
    h->fadecolor = c;
    h->fadesec = time;
    h->fadetime = Time::time() + time;
    h->inFade = true;
    h->transparent = tr;
}

// Works like SetFade but with its own set of fields, so the bar and the screen can fade at the
// same time.
void HUD::SetFadeBar(const Color& c, float time, float tr) {
    HUD* h = cs;
    if (!h) return;
    h->barfadecolor = c;
    h->barfadesec = time;
    h->barfadetime = Time::time() + time;
    h->inBarFade = true;
    h->bartransparent = tr;
}

// Stores the start moment and counts from there, so the timer does not drift with the frame rate.
// The text is written right away instead of waiting for the next Update.
void HUD::SetTimer(int sec) {
    HUD* h = cs;
    if (!h) return;
    h->timer_sec = sec;
    h->ttimeleft = Time::time();
    h->WriteTimer(sec);
}

void HUD::SetBuyZone(int val) {
    if (HUD* h = cs) SetActive(h->goBuy, val > 0);
}

void HUD::SetZoom(bool val, const std::string& scopename) {
    HUD* h = cs;
    // Repeating the current state does nothing. Going from one scope straight to another therefore
    // needs a call with false in between.
    if (!h || val == h->inSetZoom) return;
    if (val) {
        for (size_t i = 0; i < kScopeNames.size() && i < h->scopeui.size(); ++i) {
            std::string code = kScopeNames[i];
            // The caller passes the name in upper case, while the table holds lower case: "reddot"
            // is compared as "REDDOT". If no name matches, no overlay appears, but the zoom state
            // and the crosshair still change.
            for (char& ch : code) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            if (code != scopename) continue;
            auto& s = h->scopeui[i];
            SetActive(s.goScope, true);
            // Keeps the active overlay's parts at hand, so that later access needs no search by
            // name.
            h->trZoom = s.goScope_scope ? s.goScope_scope->transform() : nullptr;
            h->imgZoom = s.imgScope;
            h->sZoomBase = s.sScope;
            h->sZoomAttack = s.sScope_blur;
            break;
        }
    } else {
        // The active index is not stored, so all overlays are switched off.
        for (auto& s : h->scopeui) SetActive(s.goScope, false);
        h->trZoom.reset();
        h->imgZoom.reset();
        h->sZoomAttack.reset();
    }
    h->inSetZoom = val;
    HUDCrosshair::ShowCrosshair(!val);
}

void HUD::UpdateJoyStick(float x, float z, const GameClass::ButtonData& b) {
    HUD* h = cs;
    if (!h) return;
    bool zero = x == 0 && z == 0;
    // The first zero input still passes and brings the stick back to the centre; only the repeats
    // after it are skipped.
    if (zero && h->zeromove) return;
    h->zeromove = zero;
    // The reach of the stick: a size of 100 gives 80. With the button at x 200, y 300 and z at 1,
    // the stick lands at 280, -300. The sideways move comes from z, the upward one from x, and y
    // is negated because stored positions count downwards.
    float c = static_cast<float>(b.size) * 160.0f * 0.5f * 0.01f;
    if (h->rtJoyMove)
        h->rtJoyMove->anchoredPosition =
            Vector2(static_cast<float>(b.x) + c * z, static_cast<float>(-b.y) + c * x);
}

void HUD::UpdateJoyBack(float x, float y) {
    if (HUD* h = cs; h && h->rtJoyBack) h->rtJoyBack->anchoredPosition = Vector2(x, -y);
}

// Switches the images rather than the objects, so the stick's position can still be updated while
// it is hidden.
void HUD::ShowJoyStick(bool val) {
    HUD* h = cs;
    if (!h || !h->imgJoyMove) return;
    h->imgJoyMove->SetEnabled(val);
    if (h->imgJoyStick) h->imgJoyStick->SetEnabled(val);
}

void HUD::SetFlash(const std::shared_ptr<Texture2D>& img, float value, float time, float fulltime) {
    HUD* h = cs;
    if (!h) return;
    // A flash shorter than the running one is ignored, so it cannot cut the longer one short. The
    // comparison uses the full length the running flash was given, not what is left of it; an
    // equal or longer one starts over.
    if (h->bActiveFlash && time < h->tFlashBlindTime) return;
    h->cFlash.a = value;
    // Without a picture only the plain fill is shown, and a picture from an earlier flash is
    // hidden.
    if (img) {
        if (h->imgFlashImg) {
            h->imgFlashImg->texture = img;
            h->imgFlashImg->color = h->cFlash;
        }
        SetActive(h->goFlashImg, true);
    } else {
        SetActive(h->goFlashImg, false);
    }
    if (h->imgFlashFill) h->imgFlashFill->color = h->cFlash;
    SetActive(h->goFlashFill, true);
    float now = Time::time();
    // Both lengths count from now, so fulltime includes time: at second 10 with 1 and 3, the flash
    // holds until 11, clears for 2 seconds and ends at 13.
    h->tFlashBlindTime = time;
    h->tFlashTime = now + time;
    h->tFlashFullTime = now + fulltime;
    h->tFlashClearTime = fulltime - time;
    h->bActiveFlash = true;
}
