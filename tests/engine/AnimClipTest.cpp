/*
 * Checks clips read from JSON: which keys survive parsing, what pose Sample gives, and how
 * SampleAnimation puts poses on a tree of transforms. WrapTime first brings a time inside the clip
 * by looping or clamping, and Sample then reads one curve by its index. The channel flags of a
 * pose say which of position, rotation and scale had keys, so a transform keeps what the clip does
 * not animate. Broken contents must give an empty clip and not a failure.
 */
#include <gtest/gtest.h>

#include "engine/anim/AnimationClip.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class AnimClip : public testsupport::EngineFixture {};

// Position (0,0,0) -> (2,4,0) -> (2,4,2) at 0, 1, 2 s; yaw 0 -> 90 and x-scale 1 -> 3 over 2 s. The
// keys are listed out of order, and two broken keys are in the file, to show they are sorted and
// skipped.
const char* kClip = R"({"length": 2, "curves": [{"path": "A/B",
    "position": [[1, 2, 4, 0], [0, 0, 0, 0], [2, 2, 4, 2], [1.5, 9], ["x", 1, 1, 1]],
    "rotation": [[0, 0, 0, 0], [2, 0, 90, 0]],
    "scale": [[0, 1, 1, 1], [2, 3, 1, 1]]}]})";

void ExpectVec(Vector3 got, Vector3 want, const char* what) {
    EXPECT_NEAR(got.x, want.x, 1e-4f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-4f) << what;
    EXPECT_NEAR(got.z, want.z, 1e-4f) << what;
}

}  // namespace

TEST_F(AnimClip, SamplesMatchTheHandComputedPoseLoopingOrClamped) {
    auto clip = AnimationClip::FromJson(Json::parse(kClip), "c");
    ASSERT_EQ(clip->curves().size(), 1u);
    // Of the five position keys, the one with too few numbers and the one with text as its time
    // are dropped.
    ASSERT_EQ(clip->curves()[0].positions.size(), 3u);
    // At 0.5 s the position is halfway along its first segment, while yaw and scale have keys just
    // at 0 and 2 s and are a quarter along: 22.5 and 1.5. Looping takes 2.5 to 0.5, -0.5 to 1.5
    // and 4 to 0, so an exact multiple of the length is the start and not the end. Clamping takes
    // 2.5 to 2 and -1 to 0.
    struct Case {
        bool loop;
        float time;
        Vector3 pos;
        float yaw;
        float sx;
    } cases[] = {
        {false, 0.5f, {1, 2, 0}, 22.5f, 1.5f}, {false, 1.5f, {2, 4, 1}, 67.5f, 2.5f},
        {false, 2.5f, {2, 4, 2}, 90.0f, 3.0f}, {false, -1.0f, {0, 0, 0}, 0.0f, 1.0f},
        {true, 2.5f, {1, 2, 0}, 22.5f, 1.5f},  {true, -0.5f, {2, 4, 1}, 67.5f, 2.5f},
        {true, 4.0f, {0, 0, 0}, 0.0f, 1.0f},
    };
    for (const auto& c : cases) {
        clip->loop = c.loop;
        LocalPose p = clip->Sample(0, clip->WrapTime(c.time));
        EXPECT_EQ(p.channels, kPosePosition | kPoseRotation | kPoseScale);
        std::string what = (c.loop ? "loop t=" : "clamp t=") + std::to_string(c.time);
        ExpectVec(p.position, c.pos, what.c_str());
        // Measured as an angle because quaternions of opposite sign stand for the same turn.
        EXPECT_NEAR(Quaternion::Angle(p.rotation, Quaternion::Euler(0, c.yaw, 0)), 0.0f, 0.05f) << what;
        EXPECT_NEAR(p.scale.x, c.sx, 1e-4f) << what;
    }
}

TEST_F(AnimClip, SampleAnimationPosesTheTransformAtThePathAndSkipsMissingOnes) {
    auto clip = AnimationClip::FromJson(
        Json::parse(R"({"loop": true, "curves": [{"path": "A/B", "position": [[0, 0, 0, 0], [1, 1, 0, 0]]},
                       {"path": "A/Missing", "position": [[0, 5, 5, 5]]}, {"path": "", "scale": [[0, 2, 2, 2]]}]})"),
        "c");
    EXPECT_FLOAT_EQ(clip->length, 1.0f);  // taken from the last key
    GameObject* root = GameObject::Create("root");
    GameObject* a = GameObject::Create("A");
    GameObject* b = GameObject::Create("B");
    a->transform()->SetParent(root->transform());
    b->transform()->SetParent(a->transform());
    b->transform()->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    // The time goes in unwrapped: the clip loops over 1 s, so 1.25 becomes 0.25. Paths start at
    // the object given, and the empty path is that object itself.
    clip->SampleAnimation(root, 1.25f);
    ExpectVec(b->transform()->localPosition(), {0.25f, 0, 0}, "B");
    // Channels without keys keep what the transform had.
    EXPECT_NEAR(Quaternion::Angle(b->transform()->localRotation(), Quaternion::Euler(0, 30, 0)), 0.0f, 0.05f);
    ExpectVec(root->transform()->localScale(), {2, 2, 2}, "root");
}

TEST_F(AnimClip, BrokenFilesGiveEmptyClipsAndMissingOnesNone) {
    // All three texts are valid JSON with unusable contents: curves that are no list, wrong types
    // with a negative length, and 1e40, which is beyond the range of a float.
    for (const char* text :
         {R"({"curves": 3})", R"({"curves": [{"path": 1, "position": "x"}], "length": -4})",
          R"({"curves": [{"path": "A", "rotation": [[0, 1e40, 0, 0]]}]})"}) {
        auto clip = AnimationClip::FromJson(Json::parse(text), "bad");
        ASSERT_TRUE(clip) << text;
        EXPECT_GE(clip->length, 0.0f) << text;
        for (size_t i = 0; i < clip->curves().size(); ++i) EXPECT_EQ(clip->Sample(i, 0).channels, 0) << text;
        // An index past the last curve gives a pose without channels.
        EXPECT_EQ(clip->Sample(99, 0).channels, 0);
    }
    EXPECT_FALSE(AnimationClip::Load("anim/does_not_exist"));
}
