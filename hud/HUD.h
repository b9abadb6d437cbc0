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
    static bool ChatActive;
    static std::array<std::shared_ptr<engine::Texture2D>, 5> sPowerup;

    // The weapon wheel's shown state and the voxel power-up state live with the wheel and the
    // overlays; these only keep what the server said.
    static bool warmup;
    static void SetWarmup(int on) { warmup = on == 1; }
    static void IntiVoxel() {}
    static void UpdateStats(int, int) {}
    static void AddStats(bool) {}
    static void SetPowerup(int, int) {}
    static void SetHastePhase(int) {}

    // --- setters -----------------------------------------------------------------------------
    static void SetHealth(int health, int armor);
    static void SetScore(int s0, int s1);
    static void SetAmmo(int ammo, int backpack);
    static void SetWeapon(const GameClass::BaseItemInfo* it);
    static void ClearWeaponIcon();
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
    // The touch controls' side of the weapon wheel and the chat selector. Until the wheel and the
    // chat input exist these keep what they were told.
    static void OnWeaponSelectInit();
    static void OnWeaponSelectUpdate(float angle);
    // Closes the wheel; with `choose` the slot under the last angle is taken.
    static void OnWeaponSelectEnd(bool choose);
    static void UpdateDropButton(bool over);
    static void OnChatSelectStart();
    static void OnChatSelectEnd();
    // Switches between all (0) and team (1) chat.
    static void OnChatChanged();
    static int GetChatTeam();
    struct TouchState {
        bool wheel = false;  // the wheel is open
        float angle = 0.0f;  // the last angle it got
        int choices = 0;     // closings with a choice
        bool drop = false;   // the drop target is lit
        bool chatselect = false;
        int chatteam = 0;
    };
    static TouchState touch;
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

private:
    void FindWidgets();
    void FindKillIcon();
    void WriteTimer(int left);
    std::shared_ptr<engine::Texture2D> TeamSprite(int team, int skin) const;
    void PlaceSmallFrag(int index, float x, float newx, bool carried);
};
