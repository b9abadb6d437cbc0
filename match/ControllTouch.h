// The touch controls of a match: the movement stick, the look drag and the on-screen keys (attack,
// zoom, jump, weapon wheel, scoreboard, chat, buy menu, in-game menu, drop), and their layout with
// its defaults and its stored copy. All state is static, so the controllers, the weapon, the HUD and
// the layout editor read and write it without a reference; the component (on a persistent root)
// runs the per-frame step. Without a touch screen the same outputs come from the keyboard and the
// mouse, and the mouse is captured while the match is played.
// The weapon, the HUD's pictures of the keys and the menus are reached through ControllHooks.
//
// Touch positions are turned to a top-left origin (y down) before any test; hit rectangles are in
// screen pixels, the layout records in the 720-line reference space.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ButtonData.h"
#include "core/EngineNames.h"
#include "engine/input/Input.h"
#include "engine/input/TouchScreenKeyboard.h"

class ControllTouch : public Component {
public:
    using ButtonData = GameClass::ButtonData;
    using ButtonEvent = GameClass::ButtonEvent;

    // Indices of the fixed keys.
    enum Key : int {
        ATTACK = 0,
        MOVE = 1,
        LOOK = 2,
        MENU = 3,
        ATTACK2 = 4,
        ZOOM = 5,
        JUMP = 6,
        WEAPON = 7,
        SCORE = 8,
        CHAT = 9,
        BUYMENU = 10,
        DROP = 11,
    };
    static constexpr int kMaxChatLength = 128;
    // Run-time keys go no further than this index.
    static constexpr int kMaxRuntimeKey = 63;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();

    static bool active;     // touch processing on
    static bool debug;      // developer output
    static bool activebuy;  // the buy menu is open
    static float movex, movez;
    static float tx, ty;
    static int findex;
    static std::array<float, 2> ftx, fty;
    static int MAX_KEY, MAX_KEY_INC;
    static std::vector<ButtonData> fKey;
    static std::vector<std::shared_ptr<ButtonEvent>> fKeyEvent;
    static std::vector<ButtonData> fBar;
    static float sens, zoomsens, mouseaccel, vsens;
    static float minspeed, stopspeed;
    static bool inJumpKey, inJumpKeyUsed, inAttackKey, inWeaponKey;
    static float inWeaponKeyTime;
    static bool inWeaponSelect, inScoreKey, inChatKey, inBuyKey, inZoomKey;
    static Vector2 WeaponPositionStart, WeaponPosition, ChatPosition;
    static bool dynamic_joy;
    static bool updateruntime;
    // The stick centre in pixels, top-left origin.
    static Vector2 vMoveCenter;
    // The chat selector: the chat key's rectangle moved up.
    static engine::Rect rChatSelect;

    // The default layout, whole (held fingers are forgotten); run-time keys back to their creation
    // values.
    static void InitSize();
    static void AddButtonRuntime(int idx, std::string name, int x, int y, int w, int h, int size, int alpha,
                                 int style, int back, int anchor, ButtonEvent::Handler press,
                                 ButtonEvent::Handler release);
    static void Load();
    static void Save();
    static void LoadElement(ButtonData& b);
    static void Reset();
    static void OnResizeButtons();
    static void SendChatMsg(std::string_view msg);
    static bool DropCurrentWeapon();
    static bool isPressed(int finger);
    static bool isPressedTouch(int finger);
    static bool isContain(Vector2 point, int index);
    // Desktop keys: G drops, Escape or the back-quote opens the in-game menu, 1 to 4 take the weapon
    // wheel's slots 0 to 3.
    static void UpdateKeyPC();
    // The knob's rectangle at the stick centre.
    static engine::Rect OnResizeStick();
    // The touch delta scaled by frame time over touch time (1 when not finite).
    static float FixTouchDelta(float touchTime);

    // The touches of this frame, top-left origin.
    std::vector<engine::Touch> touches;
    std::shared_ptr<engine::TouchScreenKeyboard> keyboard;
    bool mousefilter = true;

    ControllTouch();
    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

private:
    void ReadTouches();
    void UpdateKey();
    void UpdateKeyRuntime();
    void UpdateMoveKey();
    void UpdateLook();
    void UpdateDesktop();
    void UpdateCursor();
    void ReleaseKey(ButtonData& b);
    void PressKey(ButtonData& b, const engine::Touch& t);
    void OpenKeyboard();
    const engine::Touch* FindTouch(int finger) const;
    static bool Playing();
    static bool Desktop();

    // The left button or Space went down and up within the last frame: it reads as let go now.
    static bool attackTapped, jumpTapped;
};
