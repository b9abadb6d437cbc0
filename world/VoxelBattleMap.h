// Battle maps: a large world assembled from several voxel maps, each placed at a block offset with
// a yaw. The description is a small ".bmap" file under the data folder's "Maps" folder; the scene
// component saves the current arrangement (read from the VoxelMapSceneItem markers of the loaded
// maps) and loads a description, rebuilding the world through the battle-map readers of VoxelMap.
// Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "world/VoxelMapData.h"

struct VoxelBattleMapData {
    VoxelBattleMapData() = default;
    VoxelBattleMapData(int version, std::string name, int sizeX, int sizeY, int sizeZ)
        : Version(version), MapName(std::move(name)), SizeX(sizeX), SizeY(sizeY), SizeZ(sizeZ) {}

    int Version = 1;
    std::string MapName;
    int SizeX = 0;
    int SizeY = 0;
    int SizeZ = 0;
    std::vector<VoxelMapData> VoxelMaps;
};
