// The seams of the weapon data: the wiring of the game fills every one, and the animation names and
// progress levels come from the editors as the weapon data loader needs them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/GUIDevWeaponAnimator.h"
#include "weapons_data/WeaponsDataHooks.h"

TEST(WeaponsDataHooks, EverySeamIsFilledOnceTheGameIsWired) {
    struct Case {
        std::string name;
        bool set;
    };
    const std::vector<Case> cases = {
        {"localPlayer", static_cast<bool>(WeaponsDataHooks::localPlayer)},
        {"playerCamera", static_cast<bool>(WeaponsDataHooks::playerCamera)},
        {"animationNames", static_cast<bool>(WeaponsDataHooks::animationNames)},
        {"loadProgress", static_cast<bool>(WeaponsDataHooks::loadProgress)},
    };
    for (const auto& c : cases) EXPECT_TRUE(c.set) << c.name;

    const auto names = WeaponsDataHooks::animationNames();
    ASSERT_EQ(names.size(), GUIDevWeaponAnimator::animlist.size());
    for (size_t k = 0; k < names.size(); ++k) EXPECT_EQ(names[k], GUIDevWeaponAnimator::animlist[k]);
}
