#include "match/NavUtil.h"

#include <vector>

#include "core/Layers.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"
#include "match/CFuncBreakable.h"
#include "world/Map.h"

namespace {

void CollectPlayerRoots(GameObject* go, std::vector<GameObject*>& out) {
    if (go->layer == Layers::Clip && !go->GetComponent<engine::CapsuleCollider>()) out.push_back(go);
    for (Transform* child : go->transform()->children()) CollectPlayerRoots(child->gameObject(), out);
}

}  // namespace

void NavUtil::Generate() {
    GameObject* world = GameObject::Find("solid_group_world");
    if (!world) return;
    // A map whose geometry group is a root keeps the surface on the group itself.
    Transform* parent = world->transform()->parent();
    GameObject* owner = parent ? parent->gameObject() : world;
    if (owner->GetComponent<engine::NavMeshSurface>()) return;

    // Breakables stand in the way whether or not they are shown now.
    std::vector<Ref<CFuncBreakable>> breakables;
    if (Map::cs)
        for (const Ref<CFuncBreakable>& b : Map::cs->objects_break) {
            if (!b) continue;
            b->tmpactive = b->gameObject()->activeSelf();
            b->gameObject()->SetActive(true);
            breakables.push_back(b);
        }

    // Player roots without a capsule count as level collision for the build.
    std::vector<GameObject*> roots;
    engine::World& w = engine::World::Get();
    for (GameObject* root : w.activeScene().GetRootGameObjects()) CollectPlayerRoots(root, roots);
    if (&w.persistentScene() != &w.activeScene())
        for (GameObject* root : w.persistentScene().GetRootGameObjects()) CollectPlayerRoots(root, roots);
    for (GameObject* go : roots) go->layer = Layers::LevelCollision;

    auto* surface = owner->AddComponent<engine::NavMeshSurface>();
    surface->layerMask = Layers::CastLevelCollision;
    surface->agentHeight = kAgentHeight;
    surface->agentClimb = kAgentClimb;
    surface->BuildNavMesh();

    for (GameObject* go : roots) go->layer = Layers::Clip;
    for (const Ref<CFuncBreakable>& b : breakables)
        if (b) b->gameObject()->SetActive(b->tmpactive);
}
