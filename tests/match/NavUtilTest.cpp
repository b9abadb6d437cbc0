// The bots' navigation mesh on the classic map: built once from the level collision, with the
// breakables as obstacles whether shown or not and capsule-less player roots as level collision
// for the build.
#include <gtest/gtest.h>

#include "core/Layers.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/scene/SceneManager.h"
#include "match/CFuncBreakable.h"
#include "match/NavUtil.h"
#include "tests/world/MapFixture.h"

namespace {

using engine::NavMesh;
using engine::NavMeshHit;
using engine::NavMeshPath;
using engine::NavMeshPathStatus;
using engine::NavMeshSurface;

// Builds the mesh with NavUtil::Generate and probes it with point samples and paths. Two tests use
// the whole yard, the other two small scenes written inline, so loading the yard is a helper and
// not part of SetUp.
class NavUtilMap : public maptest::MapLoader {
protected:
    void LoadYard() {
        ASSERT_TRUE(Map::Load("yard"));
        StepUntilLoaded();
        ASSERT_EQ(engine::SceneManager::GetActiveScene().name, "map_yard");
    }

    // True when some mesh lies within reach of p. An expected false is therefore the stronger
    // claim: the hole around the point must be wider than 0.3, not just cover the point itself.
    static bool OnMesh(Vector3 p, float reach = 0.3f) {
        NavMeshHit hit;
        return NavMesh::SamplePosition(p, hit, reach, NavMesh::kAllAreas);
    }

    static GameObject* PlayerRoot(const char* name, Vector3 at, bool capsule) {
        GameObject* go = GameObject::Create(name);
        go->layer = Layers::Clip;
        go->transform()->SetPosition(at);
        // Two units high, so with its centre at y = 1 the box stands on the floor and is in the
        // way of an agent.
        go->AddComponent<engine::BoxCollider>()->size = Vector3(1, 2, 1);
        // The capsule is the one difference between the two kinds of root, so it alone decides
        // whether the box counts as level collision in the build.
        if (capsule) go->AddComponent<engine::CapsuleCollider>()->isTrigger = true;
        return go;
    }
};

TEST_F(NavUtilMap, BuildsTheClassicMapOnce) {
    LoadYard();
    GameObject* world = Find("solid_group_world");
    ASSERT_TRUE(world);
    // Shows that the surface found after Generate was added by it and did not come with the map.
    EXPECT_FALSE(world->GetComponent<NavMeshSurface>());

    NavUtil::Generate();
    auto* surface = world->GetComponent<NavMeshSurface>();
    ASSERT_TRUE(surface);
    ASSERT_TRUE(surface->navMeshData());
    // 512 is 1 << 9, the layer on which the inline scenes of this file also put their floors.
    EXPECT_EQ(surface->layerMask, 512);
    EXPECT_FLOAT_EQ(surface->navMeshData()->settings().agentHeight, 1.95f);
    // The climb limit explains the crate case below: a 1.5 m edge is twice what an agent can step
    // up, while the ramp rises gradually.
    EXPECT_FLOAT_EQ(surface->navMeshData()->settings().agentClimb, 0.75f);
    EXPECT_EQ(NavMesh::Current(), surface->navMeshData().get());

    // From the spawn point round the pillar, up the ramp and onto the platform (2 m) it leads to;
    // the crates (1.5 m) cannot be climbed.
    struct Case {
        Vector3 to;
        NavMeshPathStatus status;
    } cases[] = {{Vector3(6, 0, 6), NavMeshPathStatus::PathComplete},
                 {Vector3(-1, 0.91f, 6), NavMeshPathStatus::PathComplete},
                 {Vector3(-7, 2, 6), NavMeshPathStatus::PathComplete},
                 {Vector3(9, 1.5f, -9), NavMeshPathStatus::PathPartial}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.to.x << " " << c.to.y << " " << c.to.z);
        NavMeshPath path;
        // The call succeeds for the crates too, since a partial path is still a path. Whether the
        // goal was reached shows in the status alone.
        ASSERT_TRUE(NavMesh::CalculatePath(Vector3(0, 0.1f, -8), c.to, NavMesh::kAllAreas, path));
        EXPECT_EQ(path.status, c.status);
        if (c.status == NavMeshPathStatus::PathComplete) {
            // The height rules out an end point on the floor underneath: for the platform at 2 m,
            // a path ending at 0 would fail. A partial path ends somewhere else, so it is not
            // checked.
            EXPECT_NEAR(path.corners.back().y, c.to.y, 0.2f);
        }
    }
    // The pillar and the walls are obstacles.
    EXPECT_FALSE(OnMesh(Vector3(4, 0, -4)));
    EXPECT_FALSE(OnMesh(Vector3(0, 0, 11.9f)));
    // The counter-check: open floor must be found, or the two failures above could come from an
    // empty mesh.
    EXPECT_TRUE(OnMesh(Vector3(0, 0, 0)));

    // A second call finds the surface and builds nothing.
    const engine::NavMeshData* first = surface->navMeshData().get();
    NavUtil::Generate();
    // Both checks are needed: the count catches a second component, the pointer catches new data
    // built into the old one.
    EXPECT_EQ(world->GetComponents<NavMeshSurface>().size(), 1u);
    EXPECT_EQ(surface->navMeshData().get(), first);
}

TEST_F(NavUtilMap, HiddenBreakablesAndPlayerRootsAreObstaclesOfTheBuild) {
    LoadYard();
    ASSERT_EQ(map->objects_break.size(), 3u);
    GameObject* hidden = map->objects_break[0]->gameObject();
    GameObject* shown = map->objects_break[1]->gameObject();
    // Hidden before the build, so the build has to take account of a breakable whose object is
    // inactive.
    hidden->SetActive(false);
    GameObject* bare = PlayerRoot("bare", Vector3(-6, 1, -6), false);
    GameObject* capsuled = PlayerRoot("capsuled", Vector3(6, 1, -6), true);

    NavUtil::Generate();
    ASSERT_TRUE(NavMesh::Current());
    for (GameObject* b : {hidden, shown}) {
        SCOPED_TRACE(b->name);
        const Vector3 p = b->transform()->position();
        // Sampled at floor height instead of at the breakable's own height, where a miss might
        // only mean that the floor is out of reach.
        EXPECT_FALSE(OnMesh(Vector3(p.x, 0, p.z)));
    }
    EXPECT_FALSE(OnMesh(Vector3(-6, 0, -6)));
    EXPECT_TRUE(OnMesh(Vector3(6, 0, -6)));  // a root with a capsule is not level collision
    // Everything is put back.
    EXPECT_FALSE(hidden->activeSelf());
    // The build must leave both the object's active state and the breakable's tmpactive as they
    // were, for the hidden one and the shown one alike.
    EXPECT_FALSE(map->objects_break[0]->tmpactive);
    EXPECT_TRUE(shown->activeSelf());
    EXPECT_TRUE(map->objects_break[1]->tmpactive);
    // The bare root counts as level collision during the build, so its layer is checked
    // afterwards; left changed, it would no longer be a player's body on Clip.
    EXPECT_EQ(bare->layer, Layers::Clip);
    EXPECT_EQ(capsuled->layer, Layers::Clip);
}

TEST_F(NavUtilMap, WithoutTheGeometryGroupNothingIsBuilt) {
    // The floor is on the layer that the mesh is built from, so the missing group is the only
    // reason for no mesh.
    LoadSceneJson(R"({"objects": [{"name": "floor", "layer": 9,
                      "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]})");
    NavUtil::Generate();
    EXPECT_EQ(NavMesh::Current(), nullptr);
}

TEST_F(NavUtilMap, TheSurfaceGoesOnTheGroupsParent) {
    // On the yard the surface lands on the group itself; here the group is the child of another
    // object, which must receive it instead.
    LoadSceneJson(R"({"objects": [{"name": "map", "children": [{"name": "solid_group_world", "layer": 9,
                      "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]}]}]})");
    NavUtil::Generate();
    GameObject* parent = Find("map");
    ASSERT_TRUE(parent->GetComponent<NavMeshSurface>());
    EXPECT_FALSE(Find("solid_group_world")->GetComponent<NavMeshSurface>());
    EXPECT_TRUE(NavMesh::Current());
    // The repeat call has to look for the surface on the parent as well. Looking on the group
    // alone would find none and add a second.
    NavUtil::Generate();
    EXPECT_EQ(parent->GetComponents<NavMeshSurface>().size(), 1u);
}

}  // namespace
