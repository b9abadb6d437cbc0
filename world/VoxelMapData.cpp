#include "world/VoxelMapData.h"

#include <string_view>

#include "core/Layers.h"

namespace {

// Layers by name, until the engine names layers: the voxel world asks only for "VoxelMapItem",
// which takes the first layer after the game's own (Layers::Hidden is the last of those).
int NameToLayer(std::string_view name) {
    constexpr int kVoxelMapItemLayer = Layers::Hidden + 1;
    return name == "VoxelMapItem" ? kVoxelMapItemLayer : -1;
}

// Truncation toward zero; values no int can hold (and NaN) give 0.
int Trunc(float f) {
    return f > -2147483648.0f && f < 2147483648.0f ? static_cast<int>(f) : 0;
}
}  // namespace

static engine::ComponentType<VoxelMapSceneItem> kVoxelMapSceneItemType(
    "VoxelMapSceneItem", {engine::Field("MapName", &VoxelMapSceneItem::MapName)});

int VoxelMapSceneItem::Layer() const {
    return NameToLayer("VoxelMapItem");
}

engine::Vector3Int VoxelMapSceneItem::CellPosition() const {
    return GlobalToCellPosition(transform()->position());
}

int VoxelMapSceneItem::RotationY() const {
    return Trunc(transform()->eulerAngles().y);
}

engine::Vector3Int VoxelMapSceneItem::GlobalToCellPosition(const Vector3& position) {
    return {Trunc(position.x), Trunc(position.y), Trunc(position.z)};
}
