// The seams of the first-person weapon: the wiring of the game fills every one (an unset seam does
// nothing, which would quietly drop what the interface shows for the weapon).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "combat/CombatHooks.h"

// Takes a snapshot of which hooks are set, as a table of names and flags, then checks the flags
// row by row. There is no fixture and no setup call in the body, so the wiring must already have
// happened by the time the test starts.
TEST(CombatHooks, EverySeamIsFilledOnceTheGameIsWired) {
    struct Case {
        std::string name;
        bool set;
    };
    // The cast only asks whether a hook holds something, so none is called here. The table is kept
    // by hand: a new seam goes unchecked until it gets a row, and its text must match the hook
    // beside it.
    const std::vector<Case> cases = {
        {"carriedWeapons", static_cast<bool>(CombatHooks::carriedWeapons)},
        {"clearCarried", static_cast<bool>(CombatHooks::clearCarried)},
        {"showAmmo", static_cast<bool>(CombatHooks::showAmmo)},
        {"showWeapon", static_cast<bool>(CombatHooks::showWeapon)},
        {"clearWeaponIcon", static_cast<bool>(CombatHooks::clearWeaponIcon)},
        {"showHealth", static_cast<bool>(CombatHooks::showHealth)},
        {"crosshairWeaponType", static_cast<bool>(CombatHooks::crosshairWeaponType)},
        {"spreadCrosshair", static_cast<bool>(CombatHooks::spreadCrosshair)},
        {"hitmarkPellets", static_cast<bool>(CombatHooks::hitmarkPellets)},
        {"hitmarkBreakable", static_cast<bool>(CombatHooks::hitmarkBreakable)},
        {"showZoom", static_cast<bool>(CombatHooks::showZoom)},
        {"placeZoomOverlay", static_cast<bool>(CombatHooks::placeZoomOverlay)},
        {"powerupId", static_cast<bool>(CombatHooks::powerupId)},
        {"powerupEnd", static_cast<bool>(CombatHooks::powerupEnd)},
        {"defuseBar", static_cast<bool>(CombatHooks::defuseBar)},
        {"toggleBuyMenu", static_cast<bool>(CombatHooks::toggleBuyMenu)},
        {"showScores", static_cast<bool>(CombatHooks::showScores)},
        {"teamSelect", static_cast<bool>(CombatHooks::teamSelect)},
        {"flash", static_cast<bool>(CombatHooks::flash)},
        {"bulletHoles", static_cast<bool>(CombatHooks::bulletHoles)},
        {"blood", static_cast<bool>(CombatHooks::blood)},
    };
    // EXPECT carries on after a failure, so with flash and blood both unset one run reports two
    // failures, each with its name.
    for (const auto& c : cases) EXPECT_TRUE(c.set) << c.name;
}
