// The seams of the map loader: the wiring of the game fills every one (an unset seam does nothing,
// which would quietly drop a floor's part of a map load).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "world/WorldHooks.h"

TEST(WorldHooks, EverySeamIsFilledOnceTheGameIsWired) {
    struct Case {
        std::string name;
        bool set;
    };
    const std::vector<Case> cases = {
        {"mapNotFound", static_cast<bool>(WorldHooks::mapNotFound)},
        {"hideMenus", static_cast<bool>(WorldHooks::hideMenus)},
        {"menuCamera", static_cast<bool>(WorldHooks::menuCamera)},
        {"fieldOfView", static_cast<bool>(WorldHooks::fieldOfView)},
        {"teamSelect", static_cast<bool>(WorldHooks::teamSelect)},
        {"localControls", static_cast<bool>(WorldHooks::localControls)},
        {"touchControls", static_cast<bool>(WorldHooks::touchControls)},
        {"placeLocalPlayer", static_cast<bool>(WorldHooks::placeLocalPlayer)},
        {"endOfMatchView", static_cast<bool>(WorldHooks::endOfMatchView)},
        {"mapEntitiesLoaded", static_cast<bool>(WorldHooks::mapEntitiesLoaded)},
        {"showEnt", static_cast<bool>(WorldHooks::showEnt)},
        {"shatterEnt", static_cast<bool>(WorldHooks::shatterEnt)},
        {"weaponTheme", static_cast<bool>(WorldHooks::weaponTheme)},
        {"playerTemplates", static_cast<bool>(WorldHooks::playerTemplates)},
        {"dressMenuChar", static_cast<bool>(WorldHooks::dressMenuChar)},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.set) << c.name;
}
