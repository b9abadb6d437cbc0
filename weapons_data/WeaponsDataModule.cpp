/*
 * Hooks for words, core, world and client are set up at once, while the data handler and the hands
 * template wait for their own start steps. A callback left with GameStatics clears the statics
 * those parts fill.
 */
#include "weapons_data/WeaponsDataModule.h"

#include "core/GameStatics.h"
#include "core/Main.h"
#include "weapons_data/FWeapon.h"
#include "weapons_data/PrefabGen.h"
#include "weapons_data/VCGen.h"
#include "weapons_data/VWGen.h"
#include "weapons_data/WAnim.h"
#include "weapons_data/WSkin.h"
#include "weapons_data/WeaponDataHandler.h"

void WeaponsDataModule::Register() {
    RegisterWords();
    RegisterCore();
    RegisterWorld();
    RegisterClient();
    Main::AddStartStep(StartStep::WeaponData, [] {
        auto* handler = Main::goCore->AddComponent<WeaponDataHandler>();
        handler->Init();
    });
    Main::AddStartStep(StartStep::Hands, [] { VCGen::CacheHandsTemplate(); });
    GameStatics::Add([] {
        // The handler is a component on goCore, so only the pointer to it is dropped.
        WeaponDataHandler::Instance = nullptr;
        VCGen::ResetStatic();
        FWeapon::ResetStatic();
        PrefabGen::ResetStatic();
        VWGen::ResetStatic();
        WAnim::ResetStatic();
        WSkin::ResetStatic();
    });
}

void WeaponsDataModule::RegisterWords() {}
