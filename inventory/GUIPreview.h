// The 3D preview hub: one inventory item shown in place of the main menu (a weapon built in the
// first-person slot 0 and taken out of its rig, a character on its body template, a weapon skin on
// its weapon, or a case model), with the panels of its type on the preview canvas, a short spin-in
// and an exit button that closes it, returns to the inventory and tells the screens on the same
// object (the GUI root) that the preview is gone. Opened without an item it is a bare host: the
// hidden menu, the backdrop and the canvas with its exit, for screens that put their own widgets on
// it. One preview at a time, so the state is static; the component (one, on the GUI root) finds the
// canvas widgets and binds the exit. Main thread only.
#pragma once

#include <memory>

#include "core/EngineNames.h"
#include "core/Hook.h"
#include "core/InvItem.h"
#include "engine/ui/Text.h"

class GUIPrevAttach;
class GUIPrevCase;
class GUIPrevChar;
class GUIPrevProgress;
class GUIPrevProSkin;

class GUIPreview : public Component {
public:
    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUIPreview* cs;
    static bool show;                                 // a preview is open
    static std::shared_ptr<GameClass::InvItem> item;  // the item shown; none in host mode
    static int returnstate;  // 1: the exit leaves the inventory closed; cleared on every open
    static Ref<GameObject> goCanvasPreview;
    static Ref<engine::Text> tText;  // the title
    static Ref<GameObject> goPreviewBack;
    static Ref<GameObject> goMap;   // the menu world's root while the menu is hidden
    static Ref<GameObject> goChar;  // the posed character or the case model shown
    static float pyoffset;          // degrees of the spin-in still to turn
    static Ref<GUIPrevProgress> csPrevProgress;
    static Ref<GUIPrevAttach> csPrevAttach;
    static Ref<GUIPrevProSkin> csPrevProSkin;
    static Ref<GUIPrevChar> csPrevChar;
    static GUIPrevCase* csPrevCase;  // the open case view, when there is one (it registers itself)

    // The rarity band under the title (weapon skins only) and the rotate hint.
    Ref<GameObject> goFillSkinColor, goRotate;

    // The preview spot, seen by the menu camera at its default place with no rotation.
    static constexpr Vector3 kWeaponPos{1.7f, 1.25f, 12};
    static constexpr Vector3 kCharPos{1.7f, 0.35f, 14};
    static constexpr Vector3 kCasePos{1.7f, 3, 13};
    static constexpr float kSpinDegrees = 45, kSpinSpeed = 150;

    // Closes the daily bonus calendar when it is open (its floor fills it).
    static Hook<void()> closeDailyBonus;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // val != 0 opens the preview for `item`, or as a bare host without one; val 0 closes it (the
    // other arguments are then ignored). `checkopenagain` is a case kind id for the weapon-skin
    // view's open-next-case button, -1 for none. A new preview needs a close first.
    static void SetPreview(int val, std::shared_ptr<GameClass::InvItem> item, int checkopenagain);
    // The exit: closes, reopens the inventory unless `returnstate` is set, and sends
    // "GUIPreviewBack_event" to the components of this object.
    void Back();
    // The main menu, its world, character, light and camera hidden for a full-screen panel, and
    // back. They come in pairs; a second HideMenu keeps the world's root found by the first.
    static void HideMenu();
    static void ShowMenu();
    // The weapon model at the preview spot, built in slot 0 and taken out of its rig, never
    // mirrored; with a skin id above 0 that skin on it. An item that builds no weapon leaves the
    // preview empty.
    static void PreviewWeapon(const std::shared_ptr<GameClass::BaseItemInfo>& it, int skinid);
    static void PreviewWeapon(const std::shared_ptr<GameClass::InvItem>& item);
    static void RemoveWeapon();
    static void RemovePlayer();
    // Tints the backdrop when there is one.
    static void SetColor(Color c);
    // The start rotation of a weapon model.
    static Vector3 WeaponRotation(const GameClass::BaseItemInfo& it);

private:
    static void Close();
    static void OpenWeapon(const std::shared_ptr<GameClass::InvItem>& item);
    static void OpenCharacter(const std::shared_ptr<GameClass::InvItem>& item);
    static void OpenWeaponSkin(const std::shared_ptr<GameClass::InvItem>& item, int checkopenagain);
    // False when the case kind or its model is missing.
    static bool OpenCase(const std::shared_ptr<GameClass::InvItem>& item);
    static void ShowCanvas(const std::string& title);
};
