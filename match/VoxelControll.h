// The voxel world's movement controller. So far its objects, its placement and the freeze end of
// its frame step; walking, looking and position sending come with the controller itself.
#pragma once

#include "core/EngineNames.h"
#include "engine/render/Camera.h"

class VoxelControll {
public:
    // World scale of the voxel kind's bodies and thrown objects.
    static constexpr float scl = 1.4f;
    static void ResetStatic();
    static Ref<GameObject> goControll;
    static Ref<Transform> trControll, trCamera;
    static Ref<GameObject> goCamera;
    static Ref<engine::Camera> csCam;
    // Interpolated position and the last step velocity.
    static Vector3 currPos, vel;
    // Makes the controller object with its camera child and hands the camera to the hub.
    static void Create();
    static void SetPos(float x, float y, float z);
    static void SetRot(float yaw);
    // One frame of the controller; nothing while a developer editor owns the view.
    static void Frame();
};
