#include "world/VoxelMapData.h"

namespace {
// Truncation toward zero; values no int can hold (and NaN) give 0.
int Trunc(float f) {
    return f > -2147483648.0f && f < 2147483648.0f ? static_cast<int>(f) : 0;
}
}  // namespace

static engine::ComponentType<VoxelMapSceneItem> kVoxelMapSceneItemType(
    "VoxelMapSceneItem", {engine::Field("MapName", &VoxelMapSceneItem::MapName)});

engine::Vector3Int VoxelMapSceneItem::CellPosition() const {
    return GlobalToCellPosition(transform()->position());
}

int VoxelMapSceneItem::RotationY() const {
    return Trunc(transform()->eulerAngles().y);
}

engine::Vector3Int VoxelMapSceneItem::GlobalToCellPosition(const Vector3& position) {
    return {Trunc(position.x), Trunc(position.y), Trunc(position.z)};
}
