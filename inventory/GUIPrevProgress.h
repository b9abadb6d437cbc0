// The weapon level track of the weapon preview: a scroll strip on the preview canvas with one tile
// per level (free content below, prime content above), and the unlock bar a tile opens over a
// blurred copy of the screen, showing what the level gives, what it costs and, when the level is the
// next to buy and the player can pay, a buy button (currency or gear). The preview adds it to its
// canvas and starts it one frame after opening; present only while the preview is open. The level
// table belongs to the progress editor above this floor, which hands it over through `loadLevels`.
// Main thread only.
#pragma once

#include <array>
#include <memory>
#include <string_view>

#include "core/EngineNames.h"
#include "core/Hook.h"
#include "core/InvItem.h"
#include "core/WeaponProgress.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "menus/ScreenShotter.h"

class GUIPrevProgress : public Component {
public:
    static constexpr int kLevels = 100;
    struct LevelTable {
        std::array<std::shared_ptr<GameClass::WeaponProgress>, kLevels> wp;  // by level number
        int wpcount = 0;
    };
    // Reads the levels of prefix + "_" + codename (an empty table when unset or missing).
    static Hook<LevelTable(std::string_view prefix, std::string_view codename)> loadLevels;
    // The levels of the weapon loaded last, as the attachment editor's lock rule reads them.
    static LevelTable levels;

    static void ResetStatic();
    static GUIPrevProgress* cs;
    static std::shared_ptr<GameClass::InvItem> stored_item;  // the weapon the track is built for
    bool show = true;                                        // SetActive does nothing while false

    Ref<GameObject> goPanel, goPanelParent, pgoItem;
    Ref<engine::RectTransform> rtScrollNull;
    Ref<engine::ScrollRect> srContent;
    // The payment state of the unlock bar opened last: 0 currency, 1 gear.
    int selectstate = 0;
    Ref<GameObject> goSelect, goBuy, goBuyGear, goInfo;

    void Awake() override;
    void OnDestroy() override;

    // Waits `frameskip` ends of frame, then SetActive(val, item).
    Routine cSetActive(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip);
    void SetActiveDelay(int val, std::shared_ptr<GameClass::InvItem> item, int frameskip);
    // Builds the strip (once) and its tiles for `item` (val != 0), or destroys it (val 0).
    void SetActive(int val, std::shared_ptr<GameClass::InvItem> item);
    // Rebuilds the tiles of the shown weapon.
    void UpdateProgress();

    // The weapon's level: what the master sent, else 0.
    static int CurrentLevel(int wid);
    // Whether the balances pay the level's price (hard or soft currency only).
    static bool Payable(const GameClass::WeaponProgress& wp);

    // The unlock bar of one level; `state` 0 owned, 1 next to buy, 2 locked.
    void OpenAttach(std::shared_ptr<GameClass::WeaponProgress> wp, int state, int wid, int level);
    // Closes the unlock bar and its blurred backdrop when there is one.
    void ReturnAttach();
    // Disable the pressed button and ask the master to sell the level (currency or gear).
    void BuyAttach(engine::Button* b, engine::Button* back, int wid, int level);
    void BuyAttachGear(engine::Button* b, engine::Button* back, int wid, int level);
    void InitSelector();
    void ChangeSelector(const std::shared_ptr<GameClass::WeaponProgress>& wp, int state);

private:
    void CreateItems();
    void CreateTile(int i, const GameClass::ProgressContent* c, int row, int current);
    Ref<GameObject> goSelector, goBar;
    Ref<ScreenShotter> shotter;  // the backdrop of the open bar
};
