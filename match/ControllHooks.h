// The seams through which the local player's controls (the match hub, the two controllers and the
// touch controls) reach the floors above them: the weapon and the death camera, the in-match
// interface and the menus. Each floor sets its own once at start-up; an unset hook does nothing and
// answers false or zero, so the controls also run in a test that wires nothing above them. The
// controllers call some of these every frame: the targets are captureless, nothing allocates.
#pragma once

#include <string_view>

#include "core/ButtonData.h"
#include "core/EngineNames.h"
#include "core/Hook.h"

struct ControllHooks {
    // Seams to the floors above, set at start-up.

    // The view.
    static inline Hook<bool()> deathCamShown;   // the death camera owns the view
    static inline Hook<Vector3()> takeKick;     // the weapon's recoil since the last take (pitch, yaw)
    static inline Hook<Vector3()> cameraSwing;  // the weapon's swing, added to the view angles

    // The weapon in hand.
    static inline Hook<bool()> weaponInHand;      // a weapon is held
    static inline Hook<void()> autoSelectWeapon;  // the best carried weapon is taken up
    static inline Hook<void()> reload;
    static inline Hook<void()> toggleZoom;
    // The held weapon leaves the hands: dropped by the local game (offline) or asked of the server,
    // its slot and picture cleared.
    static inline Hook<void(bool offline)> dropHeldWeapon;
    static inline Hook<void(bool pressed)> blockKey;  // the voxel block key pressed or let go

    // The match's banners, radar and effects.
    static inline Hook<void(GameObject*, float seconds, int group)> expireAfter;  // gone after that time
    static inline Hook<void()> clearKillFeed;  // a round-end banner replaces the kill messages
    static inline Hook<void()> roundEndSound;
    static inline Hook<void(float zoom)> showRadar;  // set up for the loaded map and shown
    static inline Hook<void(int state)> defuseIndicator;
    static inline Hook<int()> powerupId;     // the local player's running powerup (4: speed)
    static inline Hook<float()> powerupEnd;  // the game time it runs out

    // The HUD's pictures of the touch keys. The wheel's points have a bottom-left origin.
    static inline Hook<void()> weaponWheelOpen;
    static inline Hook<void(Vector2 from, Vector2 to)> weaponWheelAim;
    static inline Hook<void(bool over)> weaponWheelOverDrop;  // the drag is over the drop key
    static inline Hook<void(bool select)> weaponWheelClose;   // true takes the aimed weapon
    static inline Hook<void(int slot)> weaponWheelChoose;     // a key takes the wheel's slot 0 to 3
    static inline Hook<void(bool shown)> showScoreboard;
    static inline Hook<void()> buyKey;  // the touch buy key pressed: the buy menu opens or closes
    static inline Hook<void()> chatSelectOpen;
    static inline Hook<void()> chatSelectClose;
    static inline Hook<void()> chatTeamToggle;               // the other of all and team chat
    static inline Hook<int()> chatTeam;                      // where chat lines go
    static inline Hook<void(float x, float y)> stickCentre;  // reference units, top-left origin
    static inline Hook<void(bool shown)> stickShown;
    static inline Hook<void()> stickRecentre;  // the resting knob is placed again at the next step
    static inline Hook<void(float x, float z, const GameClass::ButtonData& move)> stickKnob;

    // The menus.
    static inline Hook<bool()> menuShown;        // the main menu is up
    static inline Hook<bool()> ingameMenuShown;  // the in-match pause menu is open
    static inline Hook<void()> openIngameMenu;
    static inline Hook<void(std::string_view text)> notify;  // a notification line on the screen
    static inline Hook<void()> loadLayoutPictures;           // the layout editor's pictures, once
    static inline Hook<void()> applyLayout;  // the key records onto the match canvas's widgets
};
