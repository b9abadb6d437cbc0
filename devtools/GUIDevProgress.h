// The weapon progress editor's table and texts: the levels of one weapon (what each costs and
// what it unlocks), read from "Res/pdata/" + prefix + "_" + code. The game reads the table whether
// or not the editor exists; it always holds the weapon loaded last. Static state; main thread only.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/WeaponProgress.h"

class GUIDevProgress {
public:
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
};
