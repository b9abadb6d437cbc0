// The block placing tool on a 16-block floor: green and red cursors and what a release places, the
// sky, the cursor's reach, the block item's short hold before the previous weapon returns, a fresh
// cursor after a match clean-up, and pictures of both cursors (blocktool_green.png,
// blocktool_red.png in build/<preset>/pictures).
#include <gtest/gtest.h>

#include <memory>

#include "combat/BlockCursor.h"
#include "combat/Shooter.h"
#include "combat/VoxelShooter.h"
#include "core/Anim.h"
#include "core/BaseItem.h"
#include "core/BaseItemInfo.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "hud/HUDInv.h"
#include "match/VoxelControll.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pictures.h"
#include "tests/support/VoxelWorld.h"
#include "world/VoxelMap.h"
#include "world/VoxelPalette.h"

namespace {

class BlockTool : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        Build();
    }

    void Build() {
        LoadSceneJson(R"({"objects": []})");
        testsupport::UseVoxelMode();
        VoxelPalette::Init(false);
        testsupport::NewVoxelWorld(1, 1, 1);
        for (int x = 0; x < 16; ++x)
            for (int z = 0; z < 16; ++z)
                ASSERT_TRUE(VoxelMap::SetBlock(x, 0, z, Color(0.6f, 0.6f, 0.6f, 1), 1));
        for (int cx = 0; cx < VoxelMap::MAP_SIZE_X; ++cx)
            for (int cy = 0; cy < VoxelMap::MAP_SIZE_Y; ++cy)
                for (int cz = 0; cz < VoxelMap::MAP_SIZE_Z; ++cz) VoxelMap::Render(cx, cy, cz);
        VoxelControll::Pos = Vector3(8.5f, 1, 8.5f);
        cam = GameObject::Create("voxelcam");
        VoxelControll::trCamera = cam->transform();
        shooter = GameObject::Create("weapon")->AddComponent<Shooter>();
        Shooter::weapon.fill(nullptr);  // a second build after an engine restart starts afresh
        Hold(0, 14);
        Hold(VoxelShooter::kBlockSlot, VoxelShooter::kBlockItem);
        shooter->SelectWeapon(0, true, false);
    }

    static void Hold(int slot, int id) {
        auto w = std::make_shared<GameClass::Weapon>(slot);
        w->info = std::make_shared<GameClass::BaseItemInfo>(id, 0, "w");
        HUDInv::wpn[static_cast<size_t>(slot)] = w;
    }

    // Aims the voxel camera from `from` at the point `at`.
    void Aim(const Vector3& from, const Vector3& at) {
        cam->transform()->SetPosition(from);
        cam->transform()->SetRotation(Quaternion::LookRotation(at - from));
    }
    int HeldItem() const {
        auto w = shooter->currhudweapon;
        return w && w->info ? w->info->id : -1;
    }
    int Blocks40() const {
        int n = 0;
        for (int x = 0; x < 16; ++x)
            for (int y = 0; y < 16; ++y)
                for (int z = 0; z < 16; ++z) n += VoxelMap::GetBlock(x, y, z) == 40;
        return n;
    }
    // Holds the button for a frame while aiming at `at` from above the player.
    void HoldAt(const Vector3& at) {
        Aim(Vector3(8.5f, 2.6f, 8.5f), at);
        VoxelShooter::OnPress();
        VoxelShooter::Update();
    }

    GameObject* cam = nullptr;
    Shooter* shooter = nullptr;
};

TEST_F(BlockTool, GreenPlacesExactlyOneBlockAndRedNone) {
    // The floor three cells ahead: the free cell above it, clear of the player.
    HoldAt(Vector3(11.5f, 1, 8.5f));
    EXPECT_EQ(HeldItem(), VoxelShooter::kBlockItem) << "holding the button takes the block item";
    ASSERT_TRUE(BlockCursor::go);
    EXPECT_TRUE(BlockCursor::go->activeSelf());
    EXPECT_TRUE(BlockCursor::GetState());
    EXPECT_EQ(BlockCursor::GetPos(), Vector3(11, 1, 8));
    EXPECT_EQ(BlockCursor::go->transform()->position(), Vector3(11, 1, 8));
    VoxelShooter::OnRelease();
    EXPECT_EQ(VoxelMap::GetBlock(11, 1, 8), 40);
    EXPECT_EQ(Blocks40(), 1);
    EXPECT_FALSE(BlockCursor::go->activeSelf()) << "hidden after the release";

    // The floor under the player: the cell the player stands in.
    HoldAt(Vector3(8.6f, 1, 8.9f));
    EXPECT_EQ(BlockCursor::GetPos(), Vector3(8, 1, 8));
    EXPECT_FALSE(BlockCursor::GetState());
    VoxelShooter::OnRelease();
    EXPECT_EQ(Blocks40(), 1) << "red places nothing";
}

TEST_F(BlockTool, TheSkyHidesTheCursorAndPlacesNothing) {
    HoldAt(Vector3(11.5f, 1, 8.5f));
    ASSERT_TRUE(BlockCursor::GetState());
    HoldAt(Vector3(9, 20, 9));
    EXPECT_FALSE(BlockCursor::GetState());
    EXPECT_FALSE(BlockCursor::go->activeSelf());
    EXPECT_EQ(BlockCursor::GetPos(), Vector3(11, 1, 8)) << "the last cell is remembered";
    VoxelShooter::OnRelease();
    EXPECT_EQ(Blocks40(), 0);
}

TEST(BlockCursorRange, ReachAroundThePlayersCell) {
    struct Case {
        Vector3 offset;
        bool in;
    };
    const Vector3 p(5, 5, 5);
    for (Case c :
         {Case{{0, 5, 0}, true}, Case{{0, 6, 0}, false}, Case{{0, -2, 0}, true}, Case{{0, -3, 0}, false},
          Case{{-3, 0, 0}, true}, Case{{-4, 0, 0}, false}, Case{{4, 0, 0}, true}, Case{{5, 0, 0}, false},
          Case{{0, 0, -3}, true}, Case{{0, 0, -4}, false}, Case{{0, 0, 4}, true}, Case{{0, 0, 5}, false}})
        EXPECT_EQ(BlockCursor::InRange(p + c.offset, p), c.in)
            << c.offset.x << " " << c.offset.y << " " << c.offset.z;
}

TEST_F(BlockTool, TheBlockItemIsKeptBrieflyThenThePreviousWeaponReturns) {
    HoldAt(Vector3(11.5f, 1, 8.5f));
    VoxelShooter::OnRelease();
    VoxelShooter::Update();
    EXPECT_EQ(HeldItem(), VoxelShooter::kBlockItem) << "within 0.15 s of the release";
    EXPECT_NEAR(VoxelShooter::tsetblock - Time::realtimeSinceStartup(), 0.15f, 0.05f);
    VoxelShooter::tsetblock = Time::realtimeSinceStartup() - 0.01f;
    VoxelShooter::Update();
    EXPECT_EQ(HeldItem(), 14);

    // Picked without the button (after the hold has passed): back at once.
    shooter->SelectWeapon(VoxelShooter::kBlockSlot, true, false);
    VoxelShooter::Update();
    EXPECT_EQ(HeldItem(), 14);
    EXPECT_EQ(shooter->lastweaponslot, VoxelShooter::kBlockSlot) << "the weapon's own swap was used";
}

TEST_F(BlockTool, AReleaseFinishesTheRunningAnimationAndPlaysTheAttack) {
    HoldAt(Vector3(11.5f, 1, 8.5f));
    auto& block = *Shooter::weapon[VoxelShooter::kBlockSlot];
    auto wield = std::make_shared<GameClass::Anim>();
    wield->tmaxframe = 1;
    block.anim_attack = std::make_shared<GameClass::Anim>();
    block.anim_attack->animname = "attack";
    shooter->StartAnim(wield);
    shooter->cycles = 3;
    VoxelShooter::OnRelease();
    EXPECT_EQ(shooter->curranim, block.anim_attack);
    EXPECT_TRUE(shooter->inPlay);
    EXPECT_EQ(shooter->cycles, 0);

    // With no weapon in the hands the release still places and only ends the animation.
    HoldAt(Vector3(12.5f, 1, 8.5f));
    shooter->StartAnim(wield);
    shooter->currweapon.reset();
    VoxelShooter::OnRelease();
    EXPECT_FALSE(shooter->inPlay);
    EXPECT_EQ(shooter->curranim, wield);
    EXPECT_EQ(Blocks40(), 2);
}

TEST_F(BlockTool, AfterAClearTheCursorIsMadeAgain) {
    HoldAt(Vector3(11.5f, 1, 8.5f));
    ASSERT_TRUE(BlockCursor::go);
    const int first = BlockCursor::go->GetInstanceID();
    BlockCursor::Clear();
    EXPECT_FALSE(BlockCursor::go);
    EXPECT_EQ(BlockCursor::currblock, -1);
    HoldAt(Vector3(11.5f, 1, 8.5f));
    ASSERT_TRUE(BlockCursor::go);
    EXPECT_NE(BlockCursor::go->GetInstanceID(), first);
    EXPECT_TRUE(BlockCursor::go->name.starts_with("cursor_"));
    ASSERT_TRUE(BlockCursor::mf && BlockCursor::mf->sharedMesh);
}

TEST_F(BlockTool, PicturesOfTheGreenAndTheRedCursor) {
    if (!StartPictureEngine(640, 360)) GTEST_SKIP() << "no OpenGL on this machine";
    Build();
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->backgroundColor = Color(0.55f, 0.7f, 0.9f, 1);
    GameObject* sun = GameObject::Create("sun");
    sun->transform()->SetRotation(Quaternion::Euler(50, 30, 0));
    sun->AddComponent<engine::Light>()->intensity = 1.0f;
    struct Shot {
        Vector3 at;
        const char* file;
        bool green;
    };
    for (Shot s : {Shot{{11.5f, 1, 8.5f}, "blocktool_green.png", true},
                   Shot{{8.6f, 1, 8.9f}, "blocktool_red.png", false}}) {
        HoldAt(s.at);
        ASSERT_EQ(BlockCursor::GetState(), s.green);
        // Looked at from behind and above so the cursor stands out against the floor.
        Aim(Vector3(6.5f, 4.5f, 5.0f), BlockCursor::GetPos() + Vector3(0.5f, 0.5f, 0.5f));
        Step(2);
        auto shot = engine::Screenshot::CaptureScreen();
        ASSERT_TRUE(shot);
        testsupport::WritePicture(*shot, s.file);
        // The middle of the picture is the cursor's centre, tinted towards its colour; the floor
        // cell behind the tint still shows through it.
        const Color c = shot->GetPixel(320, 180);
        BlockCursor::HideCursor();
        Step(1);
        auto bare = engine::Screenshot::CaptureScreen();
        ASSERT_TRUE(bare);
        const Color floor = bare->GetPixel(320, 180);
        if (s.green) {
            // A green tint takes red away from the (already green) floor.
            EXPECT_LT(c.r, floor.r - 0.02f) << s.file << ": tinted green";
            EXPECT_GT(c.r, 0.6f * floor.r) << s.file << ": the floor shows through the tint";
        } else {
            EXPECT_GT(c.r - c.g, floor.r - floor.g + 0.05f) << s.file << ": redder than the floor";
            EXPECT_LT(c.g, floor.g - 0.02f) << s.file << ": tinted red";
            EXPECT_GT(c.g, 0.6f * floor.g) << s.file << ": the floor shows through the tint";
        }
    }
}

}  // namespace
