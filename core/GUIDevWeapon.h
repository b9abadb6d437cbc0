// The weapon parameter editor's shared operations: fitting an item's icon into a retained-mode
// image (used by the inventory, shop, crafting, preview and HUD screens), and the reader and
// writer of the weapon parameter ("c_") and placement ("p_") texts, which the running game uses
// whether or not the editor exists. The prepared weapon data of the running game come from the
// weapon data handler through the seams below. Main thread only; the reader is not re-entrant (the
// tokens of the line being read live in `d`).
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "core/Hook.h"
#include "core/WeaponObject.h"

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace GameClass {
class BaseItemInfo;
}

class GUIDevWeapon {
public:
    // The editor's current values; the save action writes these.
    GameClass::WeaponObject edit;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic() {
        d.clear();
        show = false;
    }
    // The editor is on screen.
    static bool show;

    // Shows `it`'s icon (in colour when `color` is set, else the grey copy) on `img` and sizes `rt`
    // to fit a `w` x `h` box. `cb` picks the border of small icons and knives: itself when
    // positive, 48 when 0, and when negative 24 or 48 by the box's width, halved in a low box.
    // Nothing happens when `img`, `rt` or `it` is missing.
    static void UpdateItemIcon(engine::Image* img, engine::RectTransform* rt,
                               const GameClass::BaseItemInfo* it, float w, float h, bool color, float cb);

    // Tokens of the weapon-text line being read.
    static std::vector<std::string> d;

    // Fills `w` from "Res/wdata/" + prefix + "_" + codename: "p" reads the placement keys, "c" the
    // parameter keys, any other prefix nothing. With the handler's caches on (and
    // `parseFromResources` false) the prepared record or lines are used instead of the resource.
    static void LoadWeaponData(GameClass::WeaponObject& w, std::string_view prefix, std::string_view codename,
                               bool parseFromResources);
    // Writes `edit` (not `w`) to "Res/wdata/" + prefix + "_" + codename + ".txt" under the working
    // directory; false when the file cannot be written.
    bool SaveWeaponData(const GameClass::WeaponObject& w, std::string_view prefix,
                        std::string_view codename) const;
    // The text SaveWeaponData writes for `v`.
    static std::string ParameterText(const GameClass::WeaponObject& v);

    // True when the line in `d` is exactly key `n` and one value (four tokens for a vector); the
    // value then goes into the target (0 when it is no number).
    static bool ParsFloat(std::string_view n, float& f);
    static bool ParsInt(std::string_view n, int& ii);
    static bool ParsVector3(std::string_view n, Vector3& v);
    // Appends "n v" and a newline, with every "," in `v` turned into ".".
    static void WriteFloat(std::string& fs, std::string_view n, std::string_view v);

    // Seams to the floors above, set at start-up.
    // The weapon data handler's prepared record of a file ("c_ak47") applied to `w`.
    static Hook<void(GameClass::WeaponObject& w, const std::string& fileName)> applyPreparedData;
    // The lines the handler keeps for a file; none when it keeps none.
    static Hook<const std::vector<std::string>*(const std::string& fileName)> keptDataLines;
};
