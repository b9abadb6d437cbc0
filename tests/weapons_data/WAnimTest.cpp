// The weapon keyframe animations: frame timing, track evaluation (rise, hold, clamped parent
// phase), the parent switches, rotation overrides, once-only sounds and actions, the key reader's
// tolerance of damaged lines, and a save read back.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/Anim.h"
#include "core/BaseItemInfo.h"
#include "core/Log.h"
#include "core/Main.h"
#include "core/WeaponObject.h"
#include "engine/audio/AudioClip.h"
#include "tests/support/EngineFixture.h"
#include "weapons_data/WAnim.h"

namespace fs = std::filesystem;
using GameClass::Anim;
using GameClass::WeaponObject;

namespace {

class WAnimTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        m_oldRoot = Resources::Root();
        Resources::SetRoot(m_res.path());
        Main::UseNewWeaponData = false;
        root = GameObject::Create("hands_root");
        wo.goLArm[0] = GameObject::Create("lupper_arm");
        wo.goLArm[1] = GameObject::Create("llower_arm");
        wo.goRArm[0] = GameObject::Create("rupper_arm");
        wo.goRArm[1] = GameObject::Create("rlower_arm");
        wo.goWeapon = GameObject::Create("weaponmodel_AK");
        wo.goMagazine = GameObject::Create("weaponmodel_magazine");
        for (int k = 0; k < 2; ++k) {
            wo.goLArm[static_cast<size_t>(k)]->transform()->SetParent(root->transform(), false);
            wo.goRArm[static_cast<size_t>(k)]->transform()->SetParent(root->transform(), false);
        }
        wo.goWeapon->transform()->SetParent(wo.goRArm[1]->transform(), false);
        wo.goMagazine->transform()->SetParent(wo.goWeapon->transform(), false);
        wo.vMagazinePos = {0, -1, 0};
        wo.it = std::make_shared<GameClass::WeaponInfo>(1, 0, "AK");
    }
    void TearDown() override {
        Main::UseNewWeaponData = true;
        Resources::SetRoot(m_oldRoot);
        EngineFixture::TearDown();
    }
    void Put(const std::string& rel, const std::string& text) {
        fs::create_directories((m_res.path() / rel).parent_path());
        std::ofstream(m_res.path() / rel, std::ios::binary) << text;
    }
    // An animation with the given key lines, bound to the fixture's objects.
    std::shared_ptr<Anim> Make(const std::vector<std::string>& lines) {
        auto a = std::make_shared<Anim>();
        WAnim::BindTracks(*a, wo);
        WAnim::ReadKeys(*a, lines);
        a->vMagazinePos = wo.vMagazinePos;
        a->vWeaponPos = wo.weapon_pos;
        a->vWeaponRot = wo.weapon_rot;
        a->vWeaponScl = wo.weapon_scl;
        a->tmaxframe = static_cast<float>(a->maxframe) / 30.0f;
        return a;
    }

    testsupport::TempDir m_res;
    fs::path m_oldRoot;
    GameObject* root = nullptr;
    WeaponObject wo;
};

void ExpectNear(const Vector3& got, const Vector3& want, float eps = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

TEST_F(WAnimTest, FrameAndFractionFollowTheSpeed) {
    // A ramp whose value is the frame number shows frame + fraction.
    auto a = Make({"lupper 0 0 0 0 0 0", "lupper 0 149 0 149 0 0"});
    struct Case {
        float speed, t, want;
    };
    for (const Case c : {Case{1.0f, 0.51f, 15.3f}, Case{2.0f, 0.51f, 30.6f}, Case{1.0f, 0.0f, 0.0f}}) {
        WAnim::SetSpeed(c.speed);
        WAnim::PlayFrame(c.t, &wo, a.get());
        EXPECT_NEAR(wo.goLArm[0]->transform()->localPosition().x, c.want, 1e-3f) << c.speed << " " << c.t;
    }
}

TEST_F(WAnimTest, PositionRisesToTheFirstKeyAndHoldsTheLast) {
    auto a = Make({"x 0 0 0 0 0 0", "x 0 10 0 1 0 0", "x 2 10 0 2 4 6"});
    ExpectNear(WAnim::GetFramePos(*a, 0, 5, 0), {0.5f, 0, 0});
    ExpectNear(WAnim::GetFramePos(*a, 0, 10, 0), {1, 0, 0});
    ExpectNear(WAnim::GetFramePos(*a, 0, 11, 0.5f), {1, 0, 0});
    ExpectNear(WAnim::GetFramePos(*a, 0, 149, 0), {1, 0, 0});
    ExpectNear(WAnim::GetFramePos(*a, 0, 400, 0), {1, 0, 0});
    // Only key at 10: half of it at frame 5.
    ExpectNear(WAnim::GetFramePos(*a, 2, 5, 0), {1, 2, 3});
    // A lone key at frame 0 holds as well.
    auto lone = Make({"x 0 0 0 4 0 0"});
    ExpectNear(WAnim::GetFramePos(*lone, 0, 3, 0.5f), {4, 0, 0});
    // Rotations go the short way round.
    auto r = Make({"x 1 0 1 0 350 0", "x 1 10 1 0 10 0"});
    ExpectNear(WAnim::GetFrameRot(*r, 1, 5, 0), {0, 0, 0}, 1e-2f);
}

TEST_F(WAnimTest, WeaponLeavesTheHandDuringTheParentPhase) {
    // Parent keys at 20 and 40; the weapon's own keys run past the phase's end.
    auto a = Make({"w 13 20 3 0 0 0", "w 13 40 3 0 0 0", "w 8 20 0 0 0 0", "w 8 30 0 10 0 0",
                   "w 8 50 0 99 0 0", "w 9 20 1 0 0 0", "w 9 30 1 30 0 0"});
    Transform* weapon = wo.goWeapon->transform();
    const float f = WAnim::WAFPS;
    WAnim::PlayFrame(20 * f + 1e-4f, &wo, a.get());
    EXPECT_EQ(weapon->parent(), wo.goRArm[1]->transform());
    ExpectNear(weapon->localPosition(), wo.weapon_pos);
    ExpectNear(weapon->localScale(), wo.weapon_scl);

    WAnim::PlayFrame(25 * f + 1e-4f, &wo, a.get());
    EXPECT_EQ(weapon->parent(), root->transform());
    ExpectNear(weapon->localPosition(), {5, 0, 0}, 1e-2f);
    ExpectNear(weapon->localEulerAngles(), {15, 0, 0}, 1e-2f);
    ExpectNear(weapon->localScale(), wo.weapon_scl * 0.038f);
    // Past the last key before the phase's end the value holds instead of running on to 99.
    WAnim::PlayFrame(35 * f + 1e-4f, &wo, a.get());
    ExpectNear(weapon->localPosition(), {10, 0, 0}, 1e-2f);

    WAnim::PlayFrame(40 * f + 1e-4f, &wo, a.get());
    EXPECT_EQ(weapon->parent(), wo.goRArm[1]->transform());
}

TEST_F(WAnimTest, TheParentPhaseClampLastsOneEvaluationEvenOnAKeyFrame) {
    // Frame 32 is exact in frame time, so the weapon's rotation there is a key read as it stands.
    auto a =
        Make({"w 13 20 3 0 0 0", "w 13 40 3 0 0 0", "w 9 32 1 30 0 0", "l 0 0 0 0 0 0", "l 0 100 0 10 0 0"});
    WAnim::PlayFrame(32 * WAnim::WAFPS, &wo, a.get());
    ExpectNear(wo.goWeapon->transform()->localEulerAngles(), {30, 0, 0}, 1e-2f);
    // The next pass starts with the arm, which must not be held by a clamp left over.
    WAnim::PlayFrame(50 * WAnim::WAFPS, &wo, a.get());
    ExpectNear(wo.goLArm[0]->transform()->localPosition(), {5, 0, 0}, 1e-3f);
}

TEST_F(WAnimTest, MagazineGoesToTheLeftHandAtTheItemsScale) {
    auto a = Make({"m 12 10 3 1 2 3", "m 12 20 3 0 0 0"});
    Transform* mag = wo.goMagazine->transform();
    struct Case {
        int id;
        Vector3 scale;
    };
    for (const Case c : {Case{1, WAnim::MagazineInHandScale}, Case{92, WAnim::MagazineInHandScaleRPG},
                         Case{60, WAnim::MagazineInHandScaleM249}, Case{26, WAnim::MagazineInHandScale099}}) {
        wo.it = std::make_shared<GameClass::WeaponInfo>(c.id, 0, "X");
        WAnim::PlayFrame(15 * WAnim::WAFPS, &wo, a.get());
        EXPECT_EQ(mag->parent(), wo.goLArm[1]->transform()) << c.id;
        ExpectNear(mag->localScale(), c.scale);
        // No magazine keys: it sits where the parent key before the frame says.
        ExpectNear(mag->localPosition(), {1, 2, 3});
    }
    WAnim::PlayFrame(25 * WAnim::WAFPS, &wo, a.get());
    EXPECT_EQ(mag->parent(), wo.goWeapon->transform());
    ExpectNear(mag->localPosition(), wo.vMagazinePos);
}

TEST_F(WAnimTest, TrackWithoutItsObjectEndsThePass) {
    auto a = Make({"s 14 0 0 1 1 1", "w 8 0 0 5 0 0"});
    WAnim::PlayFrame(0.1f, &wo, a.get());
    ExpectNear(wo.goWeapon->transform()->localPosition(), {5, 0, 0});
    wo.goStock = nullptr;
    auto b = Make({"l 0 0 0 7 0 0", "w 8 0 0 9 0 0", "s 14 0 0 1 1 1"});
    b->line[4]->go = nullptr;
    b->line[4]->framecount = 1;  // a keyed track whose object is gone
    WAnim::PlayFrame(0.1f, &wo, b.get());
    ExpectNear(wo.goLArm[0]->transform()->localPosition(), {7, 0, 0});
    ExpectNear(wo.goWeapon->transform()->localPosition(), {5, 0, 0});
}

TEST_F(WAnimTest, RotationOverridesBlendInAndOut) {
    // 45 frames: tmaxframe 1.5 s; the keyed rotation is constant (0, 0, 0).
    auto a = Make({"r 1 0 1 0 0 0", "r 1 45 1 0 0 0"});
    Transform* arm = wo.goLArm[0]->transform();
    const Vector3 v{0, 60, 0};
    WAnim::SetOverrideFrame(1, v, 0);
    WAnim::PlayFrame(0.7f, &wo, a.get());
    ExpectNear(arm->localEulerAngles(), v, 1e-2f);

    WAnim::SetOverrideFrame(1, v, 1);
    WAnim::PlayFrame(0.25f, &wo, a.get());
    ExpectNear(arm->localEulerAngles(), {0, 30, 0}, 1e-2f);
    WAnim::PlayFrame(0.5f, &wo, a.get());
    ExpectNear(arm->localEulerAngles(), v, 1e-2f);

    WAnim::SetOverrideFrame(1, v, 2);
    WAnim::PlayFrame(0.0f, &wo, a.get());
    ExpectNear(arm->localEulerAngles(), v, 1e-2f);
    for (float t : {0.5f, 0.7f, 1.0f}) {
        WAnim::PlayFrame(t, &wo, a.get());
        ExpectNear(arm->localEulerAngles(), {0, 0, 0}, 1e-2f);
    }
    WAnim::PlayFrame(1.25f, &wo, a.get());
    ExpectNear(arm->localEulerAngles(), {0, 30, 0}, 1e-2f);
    WAnim::PlayFrame(1.5f, &wo, a.get());
    ExpectNear(arm->localEulerAngles(), v, 1e-2f);

    WAnim::ClearOverride();
    WAnim::PlayFrame(1.5f, &wo, a.get());
    ExpectNear(arm->localEulerAngles(), {0, 0, 0}, 1e-2f);
}

TEST_F(WAnimTest, SoundsAndActionsPlayOnceUntilCleared) {
    Put("Res/adata/f/f_AK_reload_events.txt",
        "frame 3 sound\nframe 4 sound \nframe 200 ejectshell\nframe x ejectshell\nframe 5 ejectshell\n"
        "frame 6 unknown\nframe 3\n");
    auto a = Make({});
    WAnim::LoadEvents("f", "AK", "reload_events", a);
    EXPECT_EQ(a->soundframecount, 0);
    EXPECT_EQ(a->ActionFrameCount, 1);
    a->soundframe[3] = std::make_shared<GameClass::AnimSound>();
    a->soundframe[3]->s = engine::AudioClip::Create("click", 1, 22050, std::vector<int16_t>(16));
    const float t3 = 3 * WAnim::WAFPS + 1e-4f, t5 = 5 * WAnim::WAFPS + 1e-4f;
    EXPECT_TRUE(WAnim::PlaySound(t3, a.get()));
    EXPECT_FALSE(WAnim::PlaySound(t3, a.get()));
    EXPECT_EQ(WAnim::GetPlayAction(t5, a.get()), "ejectshell");
    EXPECT_EQ(WAnim::GetPlayAction(t5, a.get()), "");
    WAnim::ClearPlaySound(a.get(), 0.0f, t3);
    EXPECT_TRUE(WAnim::PlaySound(t3, a.get()));
    EXPECT_EQ(WAnim::GetPlayAction(t5, a.get()), "");  // the range form leaves actions marked
    WAnim::ClearPlaySound(a.get());
    EXPECT_TRUE(WAnim::PlaySound(t3, a.get()));
    EXPECT_EQ(WAnim::GetPlayAction(t5, a.get()), "ejectshell");
    EXPECT_FALSE(WAnim::PlaySound(10.0f, a.get()));
    EXPECT_FALSE(WAnim::PlaySound(t3, nullptr));

    // Most animations have no events text: that is silent. Only a resource there without text is
    // reported.
    Log::SetActive(true);
    auto none = Make({});
    const size_t before = Log::loglist.size();
    WAnim::LoadEvents("f", "NOPE", "reload_events", none);
    EXPECT_EQ(Log::loglist.size(), before) << "no events text is not an error";
    Put("Res/adata/f/f_BIN_reload_events.png", "not a text resource");
    WAnim::LoadEvents("f", "BIN", "reload_events", none);
    ASSERT_FALSE(Log::loglist.empty());
    EXPECT_NE(Log::loglist.back().msg.find("error load weapon data BIN"), std::string::npos);
}

TEST_F(WAnimTest, KeyReaderSkipsDamagedLinesAndReportsDuplicates) {
    Log::SetActive(true);
    auto a = Make({"", "x",
                   "x 0 5",               // two to six tokens
                   "x 0 5 0 1 2",         // six tokens
                   "x 16 5 0 1 2 3",      // no such track
                   "x -1 5 0 1 2 3",      // no such track
                   "x 0 150 0 1 2 3",     // past the last frame
                   "x 0 5 0 1 2 y",       // a number that does not parse
                   "x 0 5.5 0 1 2 3",     // frame not a decimal integer
                   "x 0 5 0 1e1 2.5 -3",  // kept
                   "x 0 5 0 9 9 9",       // duplicate: first stays
                   "x 3 120 1 9 9 9",     // raises maxframe
                   "x 3 120 1 0 0 0"});
    EXPECT_EQ(a->line[0]->framecount, 1);
    ExpectNear(a->line[0]->frame[5]->v, {10, 2.5f, -3});
    EXPECT_EQ(a->line[3]->framecount, 1);
    EXPECT_EQ(a->maxframe, 120);
    int dup = 0;
    for (const auto& l : Log::loglist) dup += l.msg.find("ERROR DUBLICATED FRAME!") != std::string::npos;
    EXPECT_EQ(dup, 2);
    for (int k = 0; k < WAnim::MAXLINE; ++k)
        if (k != 0 && k != 3) {
            EXPECT_EQ(a->line[static_cast<size_t>(k)]->framecount, 0) << k;
        }
}

TEST_F(WAnimTest, SavedAnimationLoadsBackWithItsKeys) {
    auto a = Make({"x 0 0 0 0.1 -2.5 3", "x 9 7 1 90 45 1e-3", "x 13 20 3 0 0 0", "x 13 40 3 0 0 0",
                   "x 15 149 1 1 2 3"});
    const fs::path old = fs::current_path();
    fs::current_path(m_res.path());
    WAnim::Save("f", "AK", "wield", a->line);
    EXPECT_TRUE(WAnim::AnimExists("f", "AK", "wield"));
    EXPECT_FALSE(WAnim::AnimExists("f", "AK", "inspect"));
    fs::current_path(old);

    std::shared_ptr<Anim> b;
    WAnim::Load("f", "AK", "wield", b, wo);
    ASSERT_TRUE(b);
    EXPECT_EQ(b->maxframe, 149);
    EXPECT_FLOAT_EQ(b->tmaxframe, 149.0f / 30.0f);
    EXPECT_EQ(b->animname, "wield");
    for (int k = 0; k < WAnim::MAXLINE; ++k) {
        const auto& want = *a->line[static_cast<size_t>(k)];
        const auto& got = *b->line[static_cast<size_t>(k)];
        EXPECT_EQ(got.framecount, want.framecount) << k;
        EXPECT_EQ(got.t, want.t);
        for (int f = 0; f < WAnim::kFrames; ++f) {
            const auto& wk = want.frame[static_cast<size_t>(f)];
            const auto& gk = got.frame[static_cast<size_t>(f)];
            ASSERT_EQ(static_cast<bool>(wk), static_cast<bool>(gk)) << k << " " << f;
            if (wk) {
                EXPECT_EQ(gk->v, wk->v);
            }
        }
    }
    // The line names the moved object by the first part of its name.
    std::ifstream in(m_res.path() / "Res/adata/f/f_AK_wield.txt");
    std::string first;
    std::getline(in, first);
    EXPECT_EQ(first, "lupper 0 0 0 0.1 -2.5 3");

    // A missing animation leaves the record none.
    std::shared_ptr<Anim> none;
    WAnim::Load("f", "AK", "attack", none, wo);
    EXPECT_FALSE(none);
}

}  // namespace
