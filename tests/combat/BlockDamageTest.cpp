// The crack overlay on a 16-block floor with a one-block wall: nothing happens until it is built;
// once built it sits on the solid block the main camera sees within reach and hides on anything
// else; and a picture of it on a block (blockdamage.png in build/<preset>/pictures).
#include <gtest/gtest.h>

#include <memory>

#include "combat/BlockDamage.h"
#include "combat/Shooter.h"
#include "combat/VoxelShooter.h"
#include "core/BaseItem.h"
#include "core/BaseItemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture2D.h"
#include "hud/HUDInv.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pictures.h"
#include "tests/support/VoxelWorld.h"
#include "world/VoxelMap.h"
#include "world/VoxelPalette.h"

namespace {

// The cell's lowest corner, so the wall block spans x 10 to 11, y 1 to 2 and z 8 to 9. It stands
// on the floor, whose blocks fill y 0 to 1.
const Vector3 kWall(10, 1, 8);

class BlockDamageTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Build();
    }

    // Loads an empty scene and sets up world and camera from scratch, so it can run more than once
    // in a test. An ASSERT failing in here returns from this helper only; the caller carries on,
    // with cam not yet set.
    void Build() {
        LoadSceneJson(R"({"objects": []})");
        testsupport::UseVoxelMode();
        VoxelPalette::Init(false);
        testsupport::NewVoxelWorld(1, 1, 1);
        const Color grey(0.6f, 0.6f, 0.6f, 1);
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z) ASSERT_TRUE(VoxelMap::SetBlock(x, 0, z, grey, 1));
        ASSERT_TRUE(VoxelMap::SetBlock(kWall.x, kWall.y, kWall.z, grey, 1));
        // The blocks are all placed before any chunk is rendered. Rendering gives the chunks the
        // colliders that the overlay's ray hits, so a later SetBlock without Render leaves the old
        // shape in place.
        for (int cx = 0; cx < VoxelMap::MAP_SIZE_X; ++cx)
            for (int cy = 0; cy < VoxelMap::MAP_SIZE_Y; ++cy)
                for (int cz = 0; cz < VoxelMap::MAP_SIZE_Z; ++cz) VoxelMap::Render(cx, cy, cz);
        cam = GameObject::Create("MainCamera");
        cam->tag = "MainCamera";
        cam->AddComponent<engine::Camera>();
        Step();
    }

    // Only the direction towards the second point counts, not its distance, and the two points
    // must differ.
    void Aim(const Vector3& from, const Vector3& at) {
        cam->transform()->SetPosition(from);
        cam->transform()->SetRotation(Quaternion::LookRotation(at - from));
    }

    // The weapon in hand, so the block tool's frame runs.
    static void HoldWeapon() {
        GameObject::Create("weapon")->AddComponent<Shooter>();
        // The weapon table is static, so it is emptied before slot 0 is filled and selected.
        Shooter::weapon.fill(nullptr);
        auto w = std::make_shared<GameClass::Weapon>(0);
        w->info = std::make_shared<GameClass::BaseItemInfo>(14, 0, "w");
        HUDInv::wpn[0] = w;
        Shooter::cs->SelectWeapon(0, true, false);
    }

    // Not owned: the object belongs to the scene, and each Build points this at a new camera.
    GameObject* cam = nullptr;
};

TEST_F(BlockDamageTest, TheToolsFrameFindsNoOverlayUntilOneIsBuilt) {
    HoldWeapon();
    Aim(Vector3(8.3f, 2.5f, 8.6f), Vector3(8.3f, 1, 8.6f));
    // The camera already faces a floor block 1.5 below it, so the missing overlay is the only
    // reason for nothing to show.
    VoxelShooter::Update();
    EXPECT_FALSE(BlockDamage::go);
    EXPECT_FALSE(BlockDamage::GetState());
    EXPECT_EQ(GameObject::Find("blockcursor_"), nullptr);

    ASSERT_NE(BlockDamage::BuildDamageObject(), nullptr);
    VoxelShooter::Update();
    EXPECT_TRUE(BlockDamage::GetState()) << "the tool's frame moves a built overlay";
    // The ray meets the floor at y 1, the border between cells 0 and 1. The solid cell below must
    // win: (8.3, 1, 8.6) gives (8, 0, 8).
    EXPECT_EQ(BlockDamage::GetPos(), Vector3(8, 0, 8));
}

TEST_F(BlockDamageTest, TheOverlayIsATransparentCrackBoxWrappingItsCell) {
    GameObject* go = BlockDamage::BuildDamageObject();
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(go->name, "blockcursor_" + std::to_string(go->GetInstanceID()));
    EXPECT_FALSE(go->activeSelf()) << "hidden until it finds a block";
    auto mat = go->GetComponent<engine::MeshRenderer>()->sharedMaterial();
    ASSERT_TRUE(mat);
    EXPECT_EQ(mat, BlockDamage::mat);
    EXPECT_NE(mat, engine::Material::Load("materials/legacy_transparent")) << "its own copy";
    EXPECT_EQ(mat->shader()->name, "Particles/Alpha Blended");
    auto tex = std::dynamic_pointer_cast<engine::Texture2D>(mat->GetTexture("_MainTex"));
    ASSERT_TRUE(tex);
    EXPECT_EQ(tex, engine::Texture2D::Load("blockdamage"));
    auto mesh = go->GetComponent<engine::MeshFilter>()->sharedMesh;
    ASSERT_TRUE(mesh);
    // Four vertices for each of the six faces, so no corner is shared between faces.
    EXPECT_EQ(mesh->vertexCount(), 24);
    for (int a = 0; a < 3; ++a) {
        // The box starts at the cell's corner and sticks out 0.025 on each side, 1.05 across in
        // all. This keeps the cracks in front of the block's own faces instead of level with them.
        EXPECT_FLOAT_EQ(mesh->bounds().min()[a], -0.025f);
        EXPECT_FLOAT_EQ(mesh->bounds().max()[a], 1.025f);
    }

    // Building again leaves a single overlay.
    GameObject* again = BlockDamage::BuildDamageObject();
    Step();
    EXPECT_EQ(BlockDamage::go.get(), again);
    // The first overlay may be destroyed by now, so its pointer is only compared, never followed.
    EXPECT_NE(again, go);
}

TEST_F(BlockDamageTest, FollowsTheSolidBlockInReachAndHidesOtherwise) {
    ASSERT_NE(BlockDamage::BuildDamageObject(), nullptr);
    struct Case {
        const char* what;
        Vector3 from, at;
        bool shown;
        Vector3 cell;  // where it sits (or stays) afterwards
    };
    // The order matters: a hidden overlay keeps its last cell, so a case with shown false expects
    // the cell of the case before it. The two floor cases at 3.5 and 2.9 bracket the reach.
    const Case cases[] = {
        {"the floor below", {8.3f, 2.5f, 8.6f}, {8.3f, 1, 8.6f}, true, {8, 0, 8}},
        {"the sky", {8.3f, 2.5f, 8.6f}, {8.3f, 9, 8.6f}, false, {8, 0, 8}},
        {"the wall's near face: the block hit, not the cell before it",
         {8.5f, 1.4f, 8.3f},
         {10, 1.4f, 8.3f},
         true,
         kWall},
        {"the floor 3.5 below, out of reach", {4.3f, 4.5f, 4.6f}, {4.3f, 1, 4.6f}, false, kWall},
        {"the floor 2.9 below", {4.3f, 3.9f, 4.6f}, {4.3f, 1, 4.6f}, true, {4, 0, 4}},
        {"the wall's top face", {10.3f, 3.5f, 8.6f}, {10.3f, 2, 8.6f}, true, kWall},
    };
    for (const Case& c : cases) {
        Aim(c.from, c.at);
        BlockDamage::UpdatePosition();
        EXPECT_EQ(BlockDamage::GetState(), c.shown) << c.what;
        EXPECT_EQ(BlockDamage::go->activeSelf(), c.shown) << c.what;
        EXPECT_EQ(BlockDamage::GetPos(), c.cell) << c.what;
        EXPECT_EQ(BlockDamage::go->transform()->position(), c.cell) << c.what;
    }

    // A block emptied while its chunk still has the old collider: the ray hits, the cell is air.
    ASSERT_TRUE(VoxelMap::SetBlock(kWall.x, kWall.y, kWall.z, Color(0, 0, 0, 0), 0));
    // The same aim as the last case, which did show the overlay, so only the emptied cell can make
    // the difference.
    Aim(Vector3(10.3f, 3.5f, 8.6f), Vector3(10.3f, 2, 8.6f));
    BlockDamage::UpdatePosition();
    EXPECT_FALSE(BlockDamage::GetState());
    EXPECT_FALSE(BlockDamage::go->activeSelf());

    // No main camera: hidden too.
    Aim(Vector3(8.3f, 2.5f, 8.6f), Vector3(8.3f, 1, 8.6f));
    BlockDamage::UpdatePosition();
    // Shown again first, so the hiding below comes from the camera and is not left over from the
    // emptied block.
    ASSERT_TRUE(BlockDamage::GetState());
    cam->SetActive(false);
    BlockDamage::UpdatePosition();
    EXPECT_FALSE(BlockDamage::GetState());
}

TEST_F(BlockDamageTest, ResetDestroysTheOverlay) {
    ASSERT_NE(BlockDamage::BuildDamageObject(), nullptr);
    // Puts the overlay at (8, 0, 8), away from the origin, so that the zero position after Reset
    // is a real change.
    Aim(Vector3(8.3f, 2.5f, 8.6f), Vector3(8.3f, 1, 8.6f));
    BlockDamage::UpdatePosition();
    ASSERT_TRUE(BlockDamage::GetState());
    BlockDamage::Reset();
    Step();
    EXPECT_FALSE(BlockDamage::go);
    EXPECT_FALSE(BlockDamage::GetState());
    EXPECT_EQ(BlockDamage::GetPos(), Vector3::zero());
    // The camera still faces a block in reach, yet an update without an overlay must neither fail
    // nor report one as shown.
    BlockDamage::UpdatePosition();
    EXPECT_FALSE(BlockDamage::GetState());
}

TEST_F(BlockDamageTest, PictureOfTheCracksOnABlock) {
    if (!StartPictureEngine(640, 360)) GTEST_SKIP() << "no OpenGL on this machine";
    // Builds the scene again for the picture engine; cam now points to the new camera.
    Build();
    auto* camera = cam->GetComponent<engine::Camera>();
    camera->backgroundColor = Color(0.55f, 0.7f, 0.9f, 1);
    GameObject* sun = GameObject::Create("sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, 210, 0));  // lights the faces in view
    sun->AddComponent<engine::Light>()->intensity = 1.0f;
    // The wall block's top face from a little over two units away.
    Aim(Vector3(8.7f, 3.2f, 7.2f), kWall + Vector3(0.5f, 1, 0.5f));
    Step(2);
    // Taken before the overlay exists, with the same camera and light as the second shot, so the
    // cracks are the only intended difference.
    auto bare = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(bare);

    ASSERT_NE(BlockDamage::BuildDamageObject(), nullptr);
    BlockDamage::UpdatePosition();
    ASSERT_EQ(BlockDamage::GetPos(), kWall);
    Step(2);
    auto cracked = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(cracked);
    testsupport::WritePicture(*cracked, "blockdamage.png");
    // The cracks meet in the middle of the face: it comes out darker than the bare block.
    const Color a = bare->GetPixel(320, 180), b = cracked->GetPixel(320, 180);
    EXPECT_LT(b.grayscale(), a.grayscale() - 0.2f)
        << "bare " << a.grayscale() << ", cracked " << b.grayscale();
}

}  // namespace
