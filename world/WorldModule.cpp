/*
 * Connects the world classes to the rest of the engine. Register runs the word, core and client
 * registrations, then gives GameStatics one function that puts the world's static state back to
 * its starting values.
 */
#include "world/WorldModule.h"

#include "core/GameStatics.h"
#include "world/CMapEnt.h"
#include "world/HeightMapGenerator.h"
#include "world/Map.h"
#include "world/MapAutoload.h"
#include "world/MapReloader.h"
#include "world/PostEffects.h"
#include "world/ShaderMod.h"
#include "world/ThreadedDataRequester.h"
#include "world/ThreadedDataUpdater.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelBattleMap.h"
#include "world/VoxelColorTable.h"
#include "world/VoxelMap.h"
#include "world/VoxelMapLight.h"
#include "world/VoxelMultList.h"
#include "world/VoxelPalette.h"
#include "world/VoxelRadar.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

void WorldModule::Register() {
    RegisterWords();
    RegisterCore();
    RegisterClient();
    // State that outlives a world belongs in this list: a static left out would carry its old
    // value into the next start of the engine. Keep the order where one reset relies on another,
    // as the colour table does on the chunks.
    GameStatics::Add([] {
        MapReloader::cs = nullptr;
        ShaderMod::cs = nullptr;
        MapAutoload::m_Instance = nullptr;
        TerrainBuildSystem::ThreadedDataRequester::Instance = nullptr;
        ThreadedDataUpdater::Instance = nullptr;
        VoxelBattleMap::Instance = nullptr;
        CMapEnt::entindex = 0;
        VoxelMultList::rlist.clear();
        TerrainBuildSystem::HeightMapGenerator::Reset();
        Map::ResetStatic();
        PostEffects::ResetStatic();
        VoxelAtlas::ResetStatic();
        VoxelMap::ResetStatic();
        // After the world's chunks are gone.
        VoxelColorTable::ResetStatic();
        VoxelMapLight::ClearData();
        VoxelPalette::ResetStatic();
        VoxelRadar::ResetStatic();
        _BlockBuilder::ResetStatic();
        _MeshBuilder::ResetStatic();
    });
}

void WorldModule::RegisterWords() {}
