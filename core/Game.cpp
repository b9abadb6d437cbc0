/*
 * Start-up defaults of the match-wide values, plus a date check that may replace the menu scene.
 */
#include "core/Game.h"

int Game::winteam = 0;
int Game::theme = 0;
bool Game::gamestate_ending = false;
int Game::shaderquality = 0;
std::string Game::menumap = "map_vornmenu";

void Game::ResetStatic() {
    winteam = 0;
    theme = 0;
    gamestate_ending = false;
    shaderquality = 0;
    menumap = "map_vornmenu";
}

void Game::Init() {
    engine::DateTime now = Time::LocalNow();
    bool seasonal = (now.month == 10 && now.day >= 26) || (now.month == 11 && now.day <= 4);
    // Outside the season menumap keeps its current value, not the default.
    if (seasonal) menumap = "map_vornmenuhw22";
}
