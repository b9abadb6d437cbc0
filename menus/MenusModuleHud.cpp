// What the in-match interface asks of the menus: the way back to the menu, its flag, background and
// layout, the end-of-match step and music, the options' crosshair and the home screen's cached rewards.
#include "hud/HudHooks.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/GUIOptions.h"
#include "menus/MenusModule.h"
#include "menus/MusicPlayer.h"

void MenusModule::RegisterHud() {
    using H = HudHooks;
    H::setMenuShown.Set([](bool shown) { GUIMain::show = shown; });
    H::exitToMenu.Set([] { GUIMain::ExitToMenu(); });
    H::menuBackground.Set([] { return GUIMain::cs ? GUIMain::cs->tMenuBack : nullptr; });
    H::padLayout.Set([] { return GUIMain::cs && GUIMain::cs->iPad; });
    H::delayGameEnd.Set([](float seconds) {
        if (GUIMain::cs) GUIMain::cs->DelayGameEnd(seconds);
    });
    H::playStatsMusic.Set([] {
        if (MusicPlayer::cs) MusicPlayer::cs->PlayStats();
    });
    H::findCrosshairParts.Set([] { GUIOptions::FindCrosshairObjects(); });
    H::cachedRewards.Set([] { return &GUIHome::cnlist; });
}
