// The in-match HUD as the start scene holds it: the roots "Canvas", "CanvasDamage", "CanvasScore",
// "HUD" and the UI event system built
// into the active scene (kept across scene loads, as the start-up keeps them), with the main
// component's canvas handles set. The HUD wakes and sets HUD::cs.
#pragma once

#include <string>

class HUD;

namespace testsupport {

HUD* MakeHud();
// Destroys the HUD's roots at once and builds them again: a fresh HUD for the next row of a table.
HUD* RemakeHud();
// What the HUD shows: the texts of the money display, the scores and the clock; whether the kill
// icon is up and in its head-shot look; whether the buy button is shown.
std::string HudMoneyText();
std::string HudScores();  // "s0:s1"
std::string HudClock();
// The scoreboard's team scores ("s0:s1"), and whether a player's row waits for its numbers.
std::string BoardScores();
bool BoardRowDirty(int id);
bool HudKillIconShown();
bool HudHeadshotIcon();
bool HudBuyShown();

}  // namespace testsupport
