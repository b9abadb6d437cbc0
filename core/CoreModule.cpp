/*
 * Starts the word registration and hands GameStatics one callback that takes the core classes back
 * to their start-up state. The callback first drops the shared UI canvas and empties the 2D
 * texture cache, then resets the classes. A core class that gains static state needs its
 * ResetStatic in this list.
 */
#include "core/CoreModule.h"

#include "core/AM.h"
#include "core/Console.h"
#include "core/DataPack.h"
#include "core/EngineSettings.h"
#include "core/GUIDevWeapon.h"
#include "core/GUIM.h"
#include "core/Game.h"
#include "core/GameStatics.h"
#include "core/Items.h"
#include "core/Lang.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/TEX.h"
#include "core/Tex2DCache.h"
#include "core/UIManager.h"

void CoreModule::Register() {
    RegisterWords();
    GameStatics::Add([] {
        UIManager::CanvasUI.reset();
        Tex2DCache::Clear();
        AM::ResetStatic();
        Console::ResetStatic();
        DataPack::ResetStatic();
        EngineSettings::ResetStatic();
        GUIM::ResetStatic();
        Game::ResetStatic();
        Items::ResetStatic();
        Lang::ResetStatic();
        Log::ResetStatic();
        Main::ResetStatic();
        TEX::ResetStatic();
        GUIDevWeapon::ResetStatic();
    });
}
