// Where one voxel map sits inside a battle map: its name, the block offset of its origin and its
// yaw; and the scene component that marks a loaded map's container object with its name.
#pragma once

#include <string>

#include "core/EngineNames.h"

struct VoxelMapData {
    VoxelMapData() = default;
    VoxelMapData(std::string name, engine::Vector3Int position, int rotationY)
        : MapName(std::move(name)),
          PositionX(position.x),
          PositionY(position.y),
          PositionZ(position.z),
          RotationY(rotationY) {}

    std::string MapName;
    int PositionX = 0;
    int PositionY = 0;
    int PositionZ = 0;
    int RotationY = 0;
};

class VoxelMapSceneItem : public Component {
public:
    std::string MapName;

    // The scene layer named "VoxelMapItem".
    int Layer() const;
    // The object's world position, each coordinate truncated toward zero.
    engine::Vector3Int CellPosition() const;
    // The object's yaw in degrees, truncated toward zero.
    int RotationY() const;
    static engine::Vector3Int GlobalToCellPosition(const Vector3& position);
};
