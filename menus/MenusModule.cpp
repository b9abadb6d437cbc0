/*
 * Connects the menus to the rest of the game at start-up. Register runs the per-floor steps, then
 * adds start steps, console hooks and a reset step. These are lambdas that read the menus' statics
 * when called, not when registered, so later changes show through.
 */
#include "menus/MenusModule.h"

#include "core/Console.h"
#include "core/GameStatics.h"
#include "core/Main.h"
#include "menus/GUICanvas.h"
#include "menus/GUIChangeAvatar.h"
#include "menus/GUIChangeName.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/GUIOptions.h"
#include "menus/GUIPlay.h"
#include "menus/GUIPlayPages.h"
#include "menus/MusicPlayer.h"
#include "menus/ScreenShotter.h"
#include "menus/UIAccount.h"
#include "menus/UIHomeMoneyStats.h"

void MenusModule::Register() {
    RegisterWords();
    RegisterMaster();
    RegisterControls();
    RegisterHud();
    RegisterWorld();
    RegisterCombat();
    RegisterPlayers();
    RegisterClient();
    // Does nothing when the GUI root or its GUIMain component is absent at that step.
    Main::AddStartStep(StartStep::RootsFound, [] {
        if (Main::goGUI)
            if (auto* menu = Main::goGUI->GetComponent<GUIMain>()) menu->PostAwake();
    });
    Main::AddStartStep(StartStep::Music, [] { Main::goCore->AddComponent<MusicPlayer>(); });
    Console::previewMode.Add([] { GUIPlay::debug = false; });
    Console::statsOption.Set([] { return GUIOptions::d_stats >= 1; });
    Console::hardCurrency.Set([] { return GUIHome::client_hard; });
    GameStatics::Add([] {
        GUIChangeName::ResetStatic();
        GUIChangeAvatar::ResetStatic();
        // The hooks test pointers such as this one before use, so a null makes them skip the call
        // instead of reaching an object from before the reset.
        MusicPlayer::cs = nullptr;
        ScreenShotter::cs = nullptr;
        UIAccount::cs = nullptr;
        UIHomeMoneyStats::cs = nullptr;
        GUICanvas::ResetStatic();
        GUIHome::ResetStatic();
        GUIMain::ResetStatic();
        GUIOptions::ResetStatic();
        GUIPlay::ResetStatic();
        GUIPlayUserHost::ResetStatic();
    });
}
