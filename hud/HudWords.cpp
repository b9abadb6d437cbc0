// The console words that try out pieces of the in-match interface.
#include "core/Console.h"
#include "hud/HUD.h"
#include "hud/HUDIndicator.h"
#include "hud/HudModule.h"

void HudModule::RegisterWords() {
    using Words = Console::Words;
    Console::AddCommand("ddd", [](const Words&) {
        // Killer and victim are both id 0, so no second player is involved; the three lines differ
        // in their weapon, one random and two fixed.
        HUDIndicator::SetDeathMsg(0, 0, engine::Random::Range(2, 4), engine::Random::Range(1, 4));
        HUDIndicator::SetDeathMsg(0, 0, engine::Random::Range(2, 4), 51);
        HUDIndicator::SetDeathMsg(0, 0, engine::Random::Range(2, 4), 54);
    });
    // Same colour and times as the bar fade of the localHealth hook, without its SetFade and hit
    // sound.
    Console::AddCommand("hudfade", [](const Words&) { HUD::SetFadeBar(Color(1, 0, 0, 1), 0.5f, 1.0f); });
    Console::AddCommand("dctest", [](const Words&) {
        // The kill argument stays false, so this word tries plain and headshot damage only.
        HUDIndicator::SetDmgCount(engine::Random::Range(1, 100), engine::Random::Range(0, 2) == 0, false);
    });
    Console::AddCommand("testfrag", [](const Words&) { HUDIndicator::SetFragMsg(0, 0, 0); });
    Console::AddCommand("medaltest", [](const Words&) { HUD::SetFrag(0); });
    Console::AddCommand("madd", [](const Words&) { HUD::SetMoney(engine::Random::Range(1, 3), 300); });
}
