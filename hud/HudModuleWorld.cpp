// What the in-match interface does for the map loader: the team choice of an online match, and the
// end-of-match view on the menu world.
#include "hud/GUITeam.h"
#include "hud/HudModule.h"
#include "hud/MatchScreens.h"
#include "world/WorldHooks.h"

void HudModule::RegisterWorld() {
    WorldHooks::teamSelect.Set([](bool on) { GUITeam::SetActive(on); });
    WorldHooks::endOfMatchView.Set([](GameObject* world) {
        if (!world->GetComponent<GameEnd>()) world->AddComponent<GameEnd>();
    });
}
