#include "match/VoxelControll.h"

#include "engine/render/Camera.h"
#include "match/Controll.h"

Ref<GameObject> VoxelControll::goControll;
Ref<Transform> VoxelControll::trControll;
Ref<Transform> VoxelControll::trCamera;
Ref<GameObject> VoxelControll::goCamera;
Ref<engine::Camera> VoxelControll::csCam;
Vector3 VoxelControll::currPos;
Vector3 VoxelControll::vel;

void VoxelControll::ResetStatic() {
    goControll = {};
    trControll = {};
    trCamera = {};
    goCamera = {};
    csCam = {};
    currPos = vel = Vector3();
}

void VoxelControll::Create() {
    GameObject* go = GameObject::Create("VoxelControll");
    goControll = go;
    trControll = go->transform();
    GameObject* cam = GameObject::Create("VoxelCamera");
    // The camera is placed afresh each frame at the eye point, not carried by the controller.
    cam->transform()->SetLocalPosition(Vector3(0.0f, 1.62f * scl, 0.0f));
    goCamera = cam;
    trCamera = cam->transform();
    auto* cs = cam->AddComponent<engine::Camera>();
    cs->fieldOfView = Controll::basefov;
    csCam = cs;
    Controll::trCamera = trCamera;
    Controll::csCam = csCam;
}

void VoxelControll::SetPos(float x, float y, float z) {
    currPos = Vector3(x, y, z);
    vel = Vector3();
    if (trControll) trControll->SetLocalPosition(currPos);
    if (trCamera) trCamera->SetLocalPosition(currPos + Vector3(0.0f, 1.62f * scl, 0.0f));
}

void VoxelControll::SetRot(float yaw) {
    if (trControll) trControll->SetLocalEulerAngles(Vector3(0.0f, yaw, 0.0f));
    if (trCamera) trCamera->SetLocalEulerAngles(Vector3(0.0f, yaw, 0.0f));
}

void VoxelControll::Frame() {
    if (Controll::developer) return;
    Controll::UpdateFreeze();
}
