// The weapon progress editor: its table and texts, the levels of one weapon (what each costs and
// what it unlocks), read from "Res/pdata/" + prefix + "_" + code, and its screen (a weapon list,
// the level count and the selected level's requirement, a strip of level boxes, a grid of the
// attachments the weapon of slot 0 accepts, SAVE). The game reads the table whether or not the
// editor exists; it always holds the weapon loaded last. Only SetActive opens the screen. Main
// thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/EngineNames.h"
#include "core/WeaponProgress.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

class GUIDevProgress : public Component {
public:
    using Rect = engine::Rect;
    static constexpr int kLevels = 100;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    static std::array<std::shared_ptr<GameClass::WeaponProgress>, kLevels> wp;  // by level
    static int wpcount;                                                         // lines the last load took

    // Replaces the table with the levels of prefix + "_" + codename; a missing file empties it.
    static void LoadWeaponData(std::string_view prefix, std::string_view codename);
    // Replaces the table with the levels of a progress text.
    static void ReadWeaponData(std::string_view text);
    // Writes the table to "Res/pdata/" + prefix + "_" + codename + ".txt" under the working
    // directory; false when the file cannot be written.
    bool SaveWeaponData(std::string_view prefix, std::string_view codename) const;
    // The text SaveWeaponData writes.
    static std::string TableText();
    // Appends "n v" and a newline.
    static void WriteString(std::string& fs, std::string_view n, std::string_view v);

    static bool show;
    static GUIDevProgress* cs;
    // Opens (true) or closes the screen; closing keeps the levels, the weapon and the selection.
    static void SetActive(bool val);

    Vector2 vscroll;
    int pos = 0;  // rows the weapon list drew last
    Rect rBack;
    int currwp = -1;      // selected level, -1 for none
    bool freewp = false;  // the selection is in the free row
    std::string sCount = "0";
    std::array<std::string, 3> sType = {"HARD", "SOFT", "WLVL"};
    float tSave = 0;
    Vector2 vsx, vsa;
    Rect rScrollA;

    void Awake() override;
    void OnDestroy() override;
    void OnGUI() override;
    void OnResize();

    // A grey box under an edit field; the text changes only for digits, "-", Delete and Backspace.
    // True when the field changed the text this pass, also when the change was put back.
    static bool DrawInputInt(const Rect& r, std::string& sValue);
    static void DrawItem(const Rect& r, const GameClass::BaseItemInfo* it,
                         const std::shared_ptr<engine::Texture2D>& t = nullptr);
    // The upper-left tc of `tex`, as large as fits in `r` less a margin, keeping its proportion.
    static void DrawWeaponIcon(const Rect& r, const std::shared_ptr<engine::Texture2D>& tex, Vector2 tc);
    // Whether the weapon of slot 0 accepts attachment `it`.
    static bool isWeaponAttach(const GameClass::BaseItemInfo* it);
    // The requirement kind's name; a kind beyond the names shows its number.
    std::string TypeName(int type) const;

    void DrawList();
    void DrawProgressList();
    void DrawAllItems();
    void DrawSave();

private:
    float m_lastWidth = -1;
};
