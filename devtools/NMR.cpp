/*
 * Builds a navigation mesh at run time and steers an agent over it with the mouse. NMR keeps the
 * surface it made last in csNMS; NavMeshPlayer does not read it, and works from its own camera and
 * agent.
 */
#include "devtools/NMR.h"

#include "engine/input/Input.h"
#include "engine/physics/Physics.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

static engine::ComponentType<NavMeshPlayer> kNavMeshPlayerType("NavMeshPlayer");

Ref<engine::NavMeshSurface> NMR::csNMS;

void NMR::BuildNavMesh() {
    GameObject* go = GameObject::Create("NMS");
    go->transform()->SetLocalPosition(Vector3::zero());
    go->transform()->SetLocalRotation(Quaternion::identity());
    auto* surface = go->AddComponent<engine::NavMeshSurface>();
    csNMS = surface;
    // -1 has every bit set, so no layer is masked out. The settings go in before the build that
    // uses them.
    surface->layerMask = -1;
    surface->agentRadius = 0.25f;
    surface->agentHeight = 1.0f;
    surface->BuildNavMesh();
}

void NavMeshPlayer::Awake() {
    // Only empty references are filled, so a camera or agent assigned beforehand is kept.
    if (!cam) cam = engine::Camera::main();
    if (!agent) agent = GetComponent<engine::NavMeshAgent>();
}

void NavMeshPlayer::Update() {
    // GetMouseButton stays true while the button is held, so dragging sends a new destination each
    // frame.
    if (!engine::Input::GetMouseButton(0) || !cam || !agent) return;
    const Vector2 pointer = engine::Input::mousePosition();
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(cam->ScreenPointToRay(Vector3(pointer.x, pointer.y, 0)), hit))
        agent->SetDestination(hit.point);
}
