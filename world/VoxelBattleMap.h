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
#include "engine/scene/Routine.h"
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

    // Refills VoxelMaps from the scene's VoxelMapSceneItem markers (inactive ones too), leaving
    // out those without a name.
    void UpdateVoxelMapsData();
    static VoxelMapData AddMapData(const std::string& mapName, engine::Vector3Int position, int rotationY);
};

class VoxelBattleMap : public Component {
public:
    static constexpr const char* m_MapFileExtention = ".bmap";
    static constexpr int m_CurrentMapVersion = 1;

    static VoxelBattleMap* Instance;

    // Turns on the optional log lines; set in the scene.
    bool m_Debug = false;
    // The current description; none until NewEmpty or a load that read one.
    std::unique_ptr<VoxelBattleMapData> Map;
    // A description is present and, after a load, the world is built.
    bool Loaded = false;

    void Awake() override;
    void OnDestroy() override;

    // The data folder's "Maps" folder, ending in a separator.
    static std::string MapsDirectory();
    static std::string GetMapPath(std::string_view name);

    void NewEmpty(const std::string& mapName, int sizeX, int sizeY, int sizeZ);
    // Writes the current arrangement; false for a name that is not a plain file name, without a
    // description, for a version other than the current one, for a file larger than the codec's
    // buffer and when writing fails.
    bool Save(const std::string& fileName);
    // Reads a description and rebuilds the world from it, as a routine of this component (it
    // finishes while it is started). A missing, foreign or wrong-version file changes nothing.
    void Load(const std::string& fileName);

private:
    engine::Routine LoadRoutine(std::string fileName);
};
