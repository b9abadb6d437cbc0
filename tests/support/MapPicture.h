// Pictures of the classic map drawn headless: the picture engine at a size of the test's choosing
// with the start roots a map load needs ("Core" with the map and any components the test names, the
// menu camera that draws the map, the menu image), kept across the map's scene load.
#pragma once

#include <memory>
#include <string>

#include "tests/support/EngineFixture.h"

namespace GameClass {
class BaseItemInfo;
}

namespace testsupport {

class MapPictureFixture : public EngineFixture {
protected:
    // `coreComponents`: the components of the "Core" root as JSON array items.
    explicit MapPictureFixture(int width = 1280, int height = 720,
                               std::string coreComponents = R"({"type": "Map"})");

    // Skips the test where there is no OpenGL; a fixture's own SetUp returns when IsSkipped().
    void SetUp() override;

    // Loads the classic map "yard" and steps until it is in (a fatal failure otherwise).
    void LoadYard();
    // Puts the menu camera where a player stands at the map's spawn, looking a little down, and takes
    // the first spawn's game-mode banner away (it would lie over the middle of the screen).
    void ViewFromSpawn();
    // The templates the match makes the players' bodies from.
    static void LoadPlayerBodies();
    // A catalogue weapon at `id` whose icon is the picture the weapon generator drew, Res/ICON_icon;
    // `name` is its shown name when given.
    static std::shared_ptr<GameClass::BaseItemInfo> IconWeapon(int id, const char* icon,
                                                               const char* name = nullptr);
    // A rifle, a pistol, a knife and a grenade in the weapon wheel's four slots, the rifle in hand.
    static void FillWeaponWheel();

private:
    int m_width, m_height;
    std::string m_coreComponents;
};

}  // namespace testsupport
