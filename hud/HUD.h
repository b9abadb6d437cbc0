// The in-match heads-up display: health and armour, ammunition, team scores and the round clock,
// the top bar of players, the weapon icon, scope overlays, the joystick, full-screen fades, the bar
// flash, the flash-bang afterimage, the kill icon with its multi-kill row and the floating money
// labels. One instance (`cs`) lives on the "HUD" root; it finds its widgets under the persistent
// canvases "Canvas" and "CanvasDamage" once, at creation. The setters are static and act on `cs`;
// without a HUD they do nothing. The colour tables are read by many screens.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "core/EngineNames.h"
#include "core/MoneyUI.h"
#include "core/ScopeUI.h"

namespace engine {
class Image;
class InputField;
class RawImage;
class RectTransform;
class Text;
class Texture2D;
}  // namespace engine

namespace GameClass {
class BaseItemInfo;
class ButtonData;

}  // namespace GameClass

class HUD : public Component {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static HUD* cs;

    // Colour tables by team index (0, 1, and 2 for anyone outside the two teams), by skin rarity.
    static std::array<Color, 3> color_team, color_team_dark, color_team_a50;
    static Color color_yellow;  // premium players
    static std::array<Color, 7> color_case;
    static Color color_weapon_dark;
    // The touch-control widgets by key index, and the bars; empty entries have no widget.
    static std::array<Ref<GameObject>, 12> goButtonUI;
    static std::array<Ref<GameObject>, 3> goBarUI;
    // 1: money amounts end in " PTS" instead of "$".
    static int moneytype;
    // The keyboard chat field is open.
    static bool ChatActive;
    // The power-up icons by power-up id; empty until first needed.
    static std::vector<std::shared_ptr<engine::Texture2D>> sPowerup;
    enum Powerup { ARMOR = 0, DAMAGE = 1, HEALTH = 2, RELOAD = 3, SPEED = 4 };

    // --- the weapon wheel, the chat input and the transient overlays ---------------------------
    // The touch controls' side of the wheel: a press forgets the pointed place; the wheel opens
    // after a 0.25 s hold; the drag points it; a release closes it, choosing with `select`.
    static void OnWeaponSelectInit();
    void UpdateWeaponSelect();
    static void OnWeaponSelectStart();
    static void OnWeaponSelectUpdate(float angle);
    static void UpdateDropButton(bool b);
    static void OnWeaponSelectEnd(bool select);
    // The chat key's mode selector: shown while the key is held; a release over it switches
    // between all (0) and team (1) chat, which the chat sender reads.
    static void OnChatSelectStart();
    static void OnChatSelectEnd();
    static void OnChatChanged();
    static int GetChatTeam();
    // The keyboard chat field: Return opens it for all, T for the team; Return again sends.
    void CreateChat(bool val, int team);
    void UpdateChatPC();
    Routine ActivateInputField(Ref<engine::InputField> field);
    // Loads the power-up icons of the voxel kind.
    static void IntiVoxel();
    static void SetPowerup(int powerupid, int duration);
    static void SetHastePhase(int code);
    static void SetWarmup(int val);
    static void AddStats(bool val);
    static void UpdateStats(int fps, int ping);
    // Leaving a match: no warm-up banner, back to all chat.
    void Clear();

    // --- setters -----------------------------------------------------------------------------
    static void SetHealth(int health, int armor);
    static void SetScore(int s0, int s1);
    static void SetAmmo(int ammo, int backpack);
    static void SetWeapon(const GameClass::BaseItemInfo* it);
    static void ClearWeaponIcon();
    // Empties the ammunition read-out: nothing in hand has ammunition to show.
    static void ClearAmmo();
    static void SetScopeButton(int scopeid);
    static void RefreshTop();
    static void SetFade(const Color& c, float time, float tr);
    static void SetFadeBar(const Color& c, float time, float tr);
    static void SetTimer(int sec);
    static void SetBuyZone(int val);
    // `scopename` is the scope attachment's upper-case code name; empty or unknown shows no overlay.
    static void SetZoom(bool val, const std::string& scopename);
    // Places the knob from the stick output (x forward, z right) on the MOVE key's layout `move`.
    static void UpdateJoyStick(float x, float z, const GameClass::ButtonData& move);
    static void UpdateJoyBack(float x, float y);
    static void ShowJoyStick(bool val);
    // The local player's active power-up (negative: none) and the game time at which it ends.
    static int iPowerupID;
    static float tPowerupEnd;
    static void SetFlash(const std::shared_ptr<engine::Texture2D>& img, float value, float time,
                         float fulltime);

    // Kill icon and money labels.
    static void SetFrag(int hitbox);
    static void ResetFrag();
    static void ClearFrag();
    static void SetMoney(int t, int value);
    static void ForceUpdateMoney();
    static void FinallyUpdateMoney(int t);

    // --- per frame, in this order ------------------------------------------------------------
    void Update() override;
    void UpdateFade();
    void UpdateTimer();
    void UpdateFadeBar();
    void UpdateKI();
    void UpdateMoney();
    void UpdateFlash();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // --- widgets -----------------------------------------------------------------------------
    Ref<engine::Image> HealthArmorBar, health_line, health_icon, armor_line;
    Ref<engine::Text> health_text, armor_text;
    Ref<engine::RectTransform> health_line_rect, armor_line_rect;
    std::array<Ref<engine::Image>, 5> player_left, player_right;
    Ref<engine::Text> score0_text, score1_text, timer_text;
    Ref<engine::Text> ammo_clip_text, ammo_backpack_text;
    Ref<engine::Image> weapon_icon;
    Ref<engine::RectTransform> weapon_rt;
    Ref<GameObject> goWeaponSelect;
    Ref<engine::RectTransform> rWeaponSelect;
    std::array<Ref<engine::Image>, 4> imgSlot;
    std::array<Ref<engine::RectTransform>, 4> rtSlot;
    Ref<GameObject> goWeaponDrop;
    Ref<engine::Image> imgWeaponDrop;
    Ref<engine::Image> imgFade;
    Ref<GameObject> goBuy, goBuyHint;
    Ref<engine::Text> tBuyHint;
    Ref<engine::RectTransform> rtJoyBack, rtJoyMove;
    Ref<engine::Image> imgJoyMove, imgJoyStick;
    Ref<GameObject> goButtonZoom, goButtonShootzone;
    Ref<GameObject> goChatZone, goChatSelect;
    Ref<engine::RectTransform> rtChatZone, rtChatSelect;
    Ref<Transform> trChatZone;
    Ref<engine::Image> imgChat, imgChatSel;
    Ref<engine::Text> textChat, textChatSel;
    std::vector<GameClass::ScopeUI> scopeui;
    Ref<GameObject> goMoney, goMoneyAdd;
    Ref<engine::Text> tMoney;
    Ref<GameObject> goFlashImg, goFlashFill;
    Ref<engine::RawImage> imgFlashImg, imgFlashFill;

    // Top-bar sprites.
    std::shared_ptr<engine::Texture2D> icon_ct, icon_ct2, icon_ct4, icon_ct6, icon_ct8, icon_ct10;
    std::shared_ptr<engine::Texture2D> icon_t, icon_t3, icon_t5, icon_t7, icon_t9, icon_t11, icon_death;

    // --- state -------------------------------------------------------------------------------
    Color trr{200 / 255.0f, 0, 0, 1};
    Color tr{0, 0, 0, 120 / 255.0f};
    Color trw{1, 1, 1, 120 / 255.0f};
    int timer_sec = 0;
    int timer_sec_int = 0;
    float ttimeleft = 0;
    Color fadecolor{0, 0, 0, 1};
    Color fadecoloralpha{0, 0, 0, 0};
    bool inFade = false;
    float fadetime = 0, fadesec = 0, transparent = 0;
    Color barfadecolor{0, 0, 0, 120 / 255.0f};
    Color barfadecolordefault{0, 0, 0, 120 / 255.0f};
    bool inBarFade = false;
    float barfadetime = 0, barfadesec = 0, bartransparent = 0;
    Color cFlash{1, 1, 1, 1};
    bool bActiveFlash = false;
    float tFlashBlindTime = 0, tFlashTime = 0, tFlashFullTime = 0, tFlashClearTime = 0;
    bool inSetZoom = false;
    Ref<Transform> trZoom;
    Ref<engine::Image> imgZoom;
    std::shared_ptr<engine::Texture2D> sZoomBase, sZoomAttack;
    bool zeromove = false;

    // Kill icon.
    Ref<GameObject> goKI, goKIFrag, goKIBack;
    Ref<engine::RectTransform> rtKIFrag, rtKIBack;
    Ref<engine::Image> riKIFrag;
    std::array<Ref<GameObject>, 6> goKISmallFrag;
    std::array<Ref<engine::RectTransform>, 6> rtKISmallFrag;
    std::shared_ptr<engine::Texture2D> tFrag, tFragHeadshot;
    bool bsetfrag = false;
    float tsetfrag = 0;
    int fragcount = 0;
    float frag_showtime = 1.0f;
    float frag_small_showtime = 0.5f;
    float frag_hidetime = 0.1f;
    // Money labels: every label ever made, reused when inactive.
    std::vector<GameClass::MoneyUI> money;
    bool updatemoney = false;

    // Weapon wheel, chat, overlays.
    int select_slot = -1;  // the pointed place: 0 primary, 1 secondary, 2 melee, 3 special; -1 none
    Color dropcolor_default{1, 1, 1, 100 / 255.0f};
    Color dropcolor_hover{1, 0, 0, 100 / 255.0f};
    Vector2 chat_selector{40, -30};
    int team_chat = 0;  // 0 all, 1 team
    Ref<GameObject> goChat, goWarmup, goPowerup, goStats;
    // The last frame another text field (not the chat's) held the keyboard, and whether the Return
    // key now held down went to such a field: its release then ends that field's edit, not a chat.
    int otherFieldFrame = -10;
    bool returnForField = false;
    Ref<engine::Text> tStats;
    std::shared_ptr<Template> pgoPowerup;

private:
    void FindWidgets();
    void FindKillIcon();
    void WriteTimer(int left);
    std::shared_ptr<engine::Texture2D> TeamSprite(int team, int skin) const;
    void PlaceSmallFrag(int index, float x, float newx, bool carried);
};
