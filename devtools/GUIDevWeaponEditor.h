// The weapon parameter editor's screen: a weapon list, a page of parameter rows and five pages of
// attachment boxes, SAVE, the page tabs and a preview camera on the weapon of slot 0. It edits the
// texts of the rows here and the list choices, use marks and defaults in the weapon component's
// `edit` record; SAVE puts the texts into that record, writes the weapon's parameter text and
// reads it back into the built weapon. Drawn in the immediate-mode pass while the weapon
// component's `show` is set; only SetActive opens it. Main thread only.
#pragma once

#include <array>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

namespace engine {
class Camera;
}

class GUIDevWeaponEditor : public Component {
public:
    using TexPtr = std::shared_ptr<engine::Texture2D>;
    using Rect = engine::Rect;
    static constexpr int kRows = 27;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static GUIDevWeaponEditor* cs;
    static Ref<GameObject> goMenuCamera;
    static engine::Camera* csCam;
    static Ref<GameObject> goPlane;  // destroyed on close
    static bool fullview;            // the preview fills the screen

    // Opens (true) or closes the editor.
    static void SetActive(bool val);

    static const std::array<std::string, 5> sFiremode;
    static const std::array<std::string, 2> sBulletType;
    static const std::array<std::string, 2> sBulletVisible;
    static const std::array<std::string, 7> sCaliber;
    static const std::array<std::string, 7> sMuzzleType;
    static const std::array<std::string, 6> sSelect;

    Vector2 vscroll, vscroll2;
    int pos = 0;          // rows the weapon list drew last
    int menu = 0;         // page 0-5, in the order of sSelect
    int currattach = -1;  // selected attachment box; -1 right after a weapon is chosen
    std::array<std::string, 32> sParam;
    std::array<std::string, 16> sParamScope;
    Color Damage{0.27f, 0.12f, 0.12f, 1}, Recoil{0.12f, 0.16f, 0.27f, 1}, Visual{0.27f, 0.16f, 0.12f, 1};
    TexPtr tNone, tYes, tDefault;
    bool bHintsave = false;
    float tHintsave = 0;
    std::vector<bool> check_p;

    Rect rDetail, rDetailZone, rDetailScroll, rHeader, rSave, rSaveHint, rDetail2;
    std::array<Rect, 32> rParam, rParamBox, rParamBoxChecker, rParamBoxDefault;
    std::array<Rect, 6> rSelect;
    std::array<Rect, 4> rParamDetail2;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void OnGUI() override;

    // The row texts from the weapon component's `edit` record, by each row's pattern.
    void LoadFields();
    // The row texts into `edit`, read the way the weapon-text reader reads them.
    void StoreFields() const;

    void DrawList();
    // A label and a box naming val[iValue] ("?" beyond the table); pressed, the index moves on,
    // back to 0 past the last name, and the result is true.
    static bool DrawVar(const Rect& r, std::string_view n, std::span<const std::string> val, int& iValue,
                        const Color& c);
    static void DrawInputFloat(const Rect& r, std::string_view n, std::string& sValue, const Color& c);
    // True when the field changed the text this pass, also when the change was put back.
    static bool DrawInputInt(const Rect& r, std::string_view n, std::string& sValue, const Color& c);
    void OnResize();
    void DrawParams();
    void DrawAttachments(int c);  // pages 1-5: muzzles, foregrips, magazines, scopes, stocks
    void DrawSave();
    void DrawSelect();
    void DrawFullView();
    // Fits attachment k of category c to the weapon of slot 0, after taking off the fitted one.
    void Fit(int c, int k);

private:
    float m_lastWidth = -1;
};
