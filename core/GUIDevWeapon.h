// The weapon parameter editor's component and its shared operations: fitting an item's icon into a
// retained-mode image (used by the inventory, shop, crafting, preview and HUD screens), the reader
// and writer of the weapon parameter ("c_") and placement ("p_") texts, which the running game uses
// whether or not the editor exists, and building a catalogue item as the first-person weapon of
// slot 0 (the 3D preview builds every weapon it shows that way). The component sits once in the
// start scene so that `cs` exists before the first preview. The prepared weapon data of the running
// game and the slot work come from the floors above through the seams below. Main thread only; the
// reader is not re-entrant (the tokens of the line being read live in `d`).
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

class GUIDevWeapon : public Component {
public:
    // The editor's current values; the save action writes these.
    GameClass::WeaponObject edit;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic() {
        d.clear();
        show = false;
        cs = nullptr;
    }
    // The editor is on screen.
    static bool show;
    // The scene's instance, from its creation on.
    static GUIDevWeapon* cs;

    void Awake() override;
    void OnDestroy() override;

    // Makes `it` the first-person weapon of slot 0: the carried record of slot 0 is replaced by a
    // new one of `it` (uid 0, zone 0), the old weapon object destroyed, the new one built and held
    // at once without its wield animation; then the editor's fields take the built weapon's
    // parameters. When nothing is built (no item, no parameters or model, no weapon view) the line
    // "<color=red>ERROR</color>" goes to the on-screen log, the editor's fields stay and slot 0 of
    // the first-person weapons is empty.
    void CreateDevWeapon(const std::shared_ptr<GameClass::BaseItemInfo>& it);
    // The parameters of `w` (what the parameter file holds) into `edit`.
    void LoadEditFields(const GameClass::WeaponObject& w);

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
    // The carried weapon of slot 0 replaced by a record of `it` and its first-person weapon rebuilt
    // and selected without the wield; the built weapon object, none when none was built.
    static Hook<std::shared_ptr<GameClass::WeaponObject>(const std::shared_ptr<GameClass::BaseItemInfo>& it)>
        selectSlotWeapon;
};
