// Navigation meshes built from colliders: what counts as geometry, paths around obstacles, partial
// paths, the agent's climb, nearest points, and surfaces coming and going.
#include <gtest/gtest.h>

#include "engine/nav/NavMesh.h"
#include "tests/engine/NavTestUtil.h"

namespace {

using namespace navtest;
using testsupport::EngineFixture;

using NavMeshTest = EngineFixture;

// The floor and wall stay for both rows and only the surface is rebuilt, so the mask is the one
// thing that changes the path.
TEST_F(NavMeshTest, PathsGoAroundWallsOnTheMaskOnly) {
    // A wall across the middle with gaps at both ends; only a mask that holds its layer makes the
    // path go round it.
    MakeFloor();
    // On layer 3, covering x -0.5 to 0.5 and z -6 to 6, which leaves 4 m of floor free at each
    // end.
    MakeBlock(0, 0, Vector3(1, 3, 12), 3);
    struct Case {
        int mask;
        // -1 has every layer bit set; 1 << 0 holds only the floor's layer, so the wall does not
        // exist for that mesh.
        bool around;
    } cases[] = {{-1, true}, {1 << 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mask);
        NavMeshSurface* s = Build(c.mask);
        ASSERT_TRUE(s->navMeshData());
        EXPECT_GT(s->navMeshData()->polygonCount(), 0);
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-5, 0, 0), Vector3(5, 0, 0), NavMesh::kAllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
        ASSERT_GE(path.corners.size(), 2u);
        EXPECT_LT(Flat(path.corners.front(), Vector3(-5, 0, 0)), 0.05f);
        EXPECT_LT(Flat(path.corners.back(), Vector3(5, 0, 0)), 0.05f);
        for (const Vector3& p : path.corners) EXPECT_NEAR(p.y, 0.0f, 0.3f);
        if (c.around) {
            // Round an end of the wall (at |z| = 6), kept off it by the agent radius.
            float widest = 0;
            for (const Vector3& p : path.corners) widest = std::max(widest, std::fabs(p.z));
            // The wall's end at 6 plus the radius of 0.5 would be 6.5; the rest is slack for the
            // mesh's coarse edges.
            EXPECT_GT(widest, 6.3f);
            // The shortest detour has two legs of hypot(5, 6.3), about 8.04 each, so with the
            // slack the path must exceed 15.6 m; straight through would be 10 m.
            EXPECT_GT(PathLength(path), 2 * std::hypot(5.0f, 6.3f) - 0.5f);
        } else {
            // Just the two ends: a straight line through the wall.
            EXPECT_EQ(path.corners.size(), 2u);
        }
        // The surface has to go before the next row builds, so that the paths there are found on
        // that row's mesh.
        Object::DestroyImmediate(s->gameObject());
    }
}

TEST_F(NavMeshTest, TriggersAndInactiveObjectsAreNoGeometry) {
    MakeFloor();
    // Lies right across the straight line and nearly the whole depth of the floor, so if it
    // counted as geometry the path could not have two corners.
    physicstest::MakeBox("trigger", Vector3(0, 1.5f, 0), Vector3(1, 3, 19), 0, true);
    // Switched off before Build, because the geometry is collected at that moment.
    MakeBlock(0, 0, Vector3(1, 3, 19))->SetActive(false);
    Build();
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-5, 0, 0), Vector3(5, 0, 0), NavMesh::kAllAreas, path));
    EXPECT_EQ(path.corners.size(), 2u);
}

TEST_F(NavMeshTest, UnreachableTargetGivesAPartialPathToTheNearestReachablePoint) {
    // Two floors with a gap of 4 m between them.
    MakeFloor(Vector3(-6, 0, 0), Vector3(8, 1, 8));
    // The floors cover x -10 to -2 and 2 to 10.
    MakeFloor(Vector3(6, 0, 0), Vector3(8, 1, 8));
    Build();
    NavMeshPath path;
    // A partial path still returns true, so callers who need to arrive must look at the status as
    // well.
    ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-6, 0, 0), Vector3(6, 0, 1), NavMesh::kAllAreas, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    ASSERT_FALSE(path.corners.empty());
    // The near floor's edge facing the target, less the agent radius.
    EXPECT_NEAR(path.corners.back().x, -2.5f, 0.3f);
    // The target's z is 1, and the closest point of the edge facing it has the same z.
    EXPECT_NEAR(path.corners.back().z, 1.0f, 0.3f);

    // Ends near no mesh at all give no path.
    for (Vector3 far : {Vector3(0, 0, 40), Vector3(-6, 30, 0)}) {
        // path still holds the partial result from above, so this also shows that a failed call
        // overwrites the status and empties the corners. One point is off to the side, the other
        // 30 m above the floor, and both fail as start and as target.
        EXPECT_FALSE(NavMesh::CalculatePath(Vector3(-6, 0, 0), far, NavMesh::kAllAreas, path));
        EXPECT_EQ(path.status, NavMeshPathStatus::PathInvalid);
        EXPECT_TRUE(path.corners.empty());
        EXPECT_FALSE(NavMesh::CalculatePath(far, Vector3(-6, 0, 0), NavMesh::kAllAreas, path));
    }
}

TEST_F(NavMeshTest, StepsUpToTheClimbAreWalkable) {
    struct Case {
        float climb, step;
        // The limit itself is still walkable: 0.75 passes with a climb of 0.75 and 0.8 does not.
        // The last row repeats the 0.7 step with a lower climb, so the setting decides and not a
        // fixed height.
        bool up;
    } cases[] = {{0.75f, 0.7f, true}, {0.75f, 0.75f, true}, {0.75f, 0.8f, false}, {0.5f, 0.7f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "climb " << c.climb << " step " << c.step);
        GameObject* floor = MakeFloor();
        GameObject* block = MakeBlock(4, 0, Vector3(6, c.step, 6));
        // Made by hand because the Build helper bakes at once, and the height and climb must be
        // set before that.
        GameObject* go = GameObject::Create("surface");
        auto* s = go->AddComponent<NavMeshSurface>();
        s->agentHeight = 1.95f;
        s->agentClimb = c.climb;
        ASSERT_TRUE(s->BuildNavMesh());
        NavMeshPath path;
        ASSERT_TRUE(
            NavMesh::CalculatePath(Vector3(-6, 0, 0), Vector3(4, c.step, 0), NavMesh::kAllAreas, path));
        // The top of the block has mesh of its own even when it is too high to step onto, so the
        // call succeeds and only the status differs.
        EXPECT_EQ(path.status, c.up ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial);
        if (c.up) {
            // The end must be on top of the block, not on the floor beside it.
            EXPECT_NEAR(path.corners.back().y, c.step, 0.2f);
        }
        // The next row builds from whatever colliders are present, so this row's block must not
        // linger.
        for (GameObject* o : {floor, block, go}) Object::DestroyImmediate(o);
    }
}

TEST_F(NavMeshTest, SlopesUpToTheLimitAreWalkable) {
    // A ramp from the floor up onto a 2 m block; steeper than the slope limit it is a wall.
    struct Case {
        float angle;
        bool up;
    } cases[] = {{30, true}, {55, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        GameObject* floor = MakeFloor(Vector3::zero(), Vector3(30, 1, 20));
        GameObject* block = MakeBlock(8, 0, Vector3(6, 2, 6));
        // The ramp's ground length and slope length for a rise of 2 m: at 30 degrees about 3.46
        // and 4, at 55 degrees about 1.40 and 2.44.
        const float run = 2.0f / std::tan(c.angle * Mathf::Deg2Rad), len = std::hypot(run, 2.0f);
        // The block's near side is at x = 5, so the centre lies half a run before it and at half
        // the height. At 30 degrees the ramp rises from about x = 1.54 to 5.
        GameObject* ramp = physicstest::MakeBox("ramp", Vector3(5 - run * 0.5f, 1, 0), Vector3(len, 0.1f, 4));
        // A positive turn about z lifts the +x end, the one at the block.
        ramp->transform()->SetRotation(Quaternion::Euler(0, 0, c.angle));
        NavMeshSurface* s = Build();
        NavMeshPath path;
        ASSERT_TRUE(NavMesh::CalculatePath(Vector3(-6, 0, 0), Vector3(8, 2, 0), NavMesh::kAllAreas, path));
        EXPECT_EQ(path.status, c.up ? NavMeshPathStatus::PathComplete : NavMeshPathStatus::PathPartial);
        for (GameObject* o : {floor, block, ramp, s->gameObject()}) Object::DestroyImmediate(o);
    }
}

TEST_F(NavMeshTest, SamplePositionFindsTheNearestPointWithinReach) {
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(0, 1, 0), hit, 5, NavMesh::kAllAreas));  // no mesh yet
    MakeFloor();
    Build();
    // The floor is 1.5 m straight below the point, so a reach of 2 finds it and keeps x and z.
    ASSERT_TRUE(NavMesh::SamplePosition(Vector3(1, 1.5f, 2), hit, 2, NavMesh::kAllAreas));
    EXPECT_TRUE(hit.hit);
    EXPECT_NEAR(hit.position.x, 1, 0.05f);
    EXPECT_NEAR(hit.position.y, 0, 0.2f);
    EXPECT_NEAR(hit.position.z, 2, 0.05f);
    EXPECT_NEAR(hit.distance, 1.5f, 0.2f);
    // Too short for the 1.5 m, zero, negative, and NaN, which is what infinity times 0 gives.
    for (float reach : {1.0f, 0.0f, -1.0f, Mathf::Infinity * 0})
        EXPECT_FALSE(NavMesh::SamplePosition(Vector3(1, 1.5f, 2), hit, reach, NavMesh::kAllAreas)) << reach;
    // hit was true after the success above, so a failed query must have reset it.
    EXPECT_FALSE(hit.hit);
    EXPECT_FALSE(NavMesh::SamplePosition(Vector3(1, 1.5f, 2), hit, 2, 0));  // no areas
}

TEST_F(NavMeshTest, SurfaceOffersItsMeshWhileEnabled) {
    // Nothing is in the scene yet, so the surface exists but has no mesh to offer.
    NavMeshSurface* empty = Build();
    EXPECT_FALSE(empty->navMeshData());  // nothing to walk on
    EXPECT_EQ(NavMesh::Current(), nullptr);

    MakeFloor();
    NavMeshSurface* s = Build();
    ASSERT_TRUE(s->navMeshData());
    EXPECT_EQ(NavMesh::Current(), s->navMeshData().get());
    // Disabling only withdraws the mesh; the surface keeps its data and offers the same mesh when
    // enabled again, without a build.
    s->SetEnabled(false);
    EXPECT_EQ(NavMesh::Current(), nullptr);
    s->SetEnabled(true);
    EXPECT_EQ(NavMesh::Current(), s->navMeshData().get());
    // Building again replaces the mesh.
    NavMeshData* first = s->navMeshData().get();
    ASSERT_TRUE(s->BuildNavMesh());
    EXPECT_NE(s->navMeshData().get(), first);
    EXPECT_EQ(NavMesh::Current(), s->navMeshData().get());
    Object::DestroyImmediate(s->gameObject());
    EXPECT_EQ(NavMesh::Current(), nullptr);
}

TEST_F(NavMeshTest, BadGeometryAndSettingsBuildNothing) {
    NavMeshBuildSettings ok;
    NavMeshGeometry g;
    // This order of corners makes the normal point up, as Cross(forward, right) does, so the
    // triangle is ground to walk on.
    g.AddTriangle(Vector3(0, 0, 0), Vector3(0, 0, 10), Vector3(10, 0, 0));
    EXPECT_TRUE(NavMeshData::Build(g, ok));

    NavMeshGeometry bad = g;
    // Two more triangles, (0, 1, 99) and (-1, 0, 1), one index too high and one negative. The good
    // first triangle is still enough for a mesh.
    bad.triangles.insert(bad.triangles.end(), {0, 1, 99, -1, 0, 1});  // out of range: dropped
    EXPECT_TRUE(NavMeshData::Build(bad, ok));
    NavMeshGeometry nan;
    // Infinity times 0 is NaN; one such height in the only triangle is enough to get no mesh.
    nan.AddTriangle(Vector3(0, 0, 0), Vector3(0, Mathf::Infinity * 0, 10), Vector3(10, 0, 0));
    EXPECT_FALSE(NavMeshData::Build(nan, ok));
    NavMeshGeometry tall = g;
    // The ground triangle alone would build, but adding one 1000 m up makes the whole build fail
    // instead of leaving that triangle out.
    tall.AddTriangle(Vector3(0, 1000, 0), Vector3(0, 1000, 1), Vector3(1, 1000, 0));
    EXPECT_FALSE(NavMeshData::Build(tall, ok));  // higher than the voxels reach
    EXPECT_FALSE(NavMeshData::Build(NavMeshGeometry{}, ok));
    for (float r : {0.0f, -1.0f, Mathf::Infinity}) {
        // Fresh defaults for each radius, so the radius is the only difference from the settings
        // that built g above.
        NavMeshBuildSettings s;
        s.agentRadius = r;
        EXPECT_FALSE(NavMeshData::Build(g, s)) << r;
    }
}

}  // namespace
