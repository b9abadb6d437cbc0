// Player records: the rating row's texts, the body's layer and destroy operations (with and without
// a root object) and the end time of a smoke cloud.
#include <gtest/gtest.h>

#include "core/Layers.h"
#include "core/PlayerData.h"
#include "core/PlayerScore.h"
#include "tests/support/EngineFixture.h"

using GameClass::FogSmoke;
using GameClass::PlayerObject;
using GameClass::TopPlayer;

namespace {

TEST(TopPlayerTest, DisplayTexts) {
    struct Case {
        int pos, exp, f, d;
        const char *sPos, *sKD, *sLV;
    };
    // The position counts from 0 and is shown one higher, so 0 reads "1" and 9 reads "10". In
    // these rows 80 experience gives level 2, while 0 and 5 give level 1.
    const Case cases[] = {
        {0, 80, 3, 0, "1", "0.0", "Lv.2"},  // no deaths: the short form
        {4, 0, 3, 2, "5", "1.50", "Lv.1"},  // two decimals, trailing zero kept
        {9, 80, 1, 3, "10", "0.33", "Lv.2"}, {1, 5, 1, 8, "2", "0.13", "Lv.1"},  // 0.125: halves round up
        {2, 0, 0, 5, "3", "0.00", "Lv.1"},
    };
    for (const auto& c : cases) {
        TopPlayer row(c.pos, "ann", c.exp, c.f, c.d, 7, 11, nullptr);
        EXPECT_EQ(row.sPos, c.sPos) << c.pos;
        EXPECT_EQ(row.sKD, c.sKD) << c.f << "/" << c.d;
        EXPECT_EQ(row.sLV, c.sLV) << c.exp;
        EXPECT_EQ(row.sF, std::to_string(c.f));
        EXPECT_EQ(row.sD, std::to_string(c.d));
        EXPECT_EQ(row.sA, "7");
        EXPECT_EQ(row.sH, "11");
        EXPECT_EQ(row.sEXP, std::to_string(c.exp));
    }
}

class PlayerObjectTest : public testsupport::EngineFixture {
protected:
    // root / model / hand, with the hand inactive.
    void SetUp() override {
        EngineFixture::SetUp();
        root = GameObject::Create("body");
        GameObject* model = GameObject::Create("model");
        hand = GameObject::Create("hand");
        model->transform()->SetParent(root->transform());
        hand->transform()->SetParent(model->transform());
        hand->SetActive(false);
        // The whole tree starts on a layer that neither layer call assigns, so a part that was
        // skipped would still show LocalPlayer and fail the check.
        for (GameObject* g : {root, model, hand}) g->layer = Layers::LocalPlayer;
        po.go = root;
    }
    GameObject* root = nullptr;
    GameObject* hand = nullptr;
    PlayerObject po;
};

TEST_F(PlayerObjectTest, DefaultLayersPutTheTreeOnDefaultAndTheRootOnClip) {
    po.SetDefaultLayers();
    // The root has to end up different from its descendants, so its own layer must win over the
    // one given to the rest of the tree.
    EXPECT_EQ(root->layer, Layers::Clip);
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->layer, Layers::Default);
    EXPECT_EQ(hand->layer, Layers::Default) << "inactive parts too";

    po.SetSpectateLayers();
    for (GameObject* g : {root, root->transform()->GetChild(0)->gameObject(), hand})
        EXPECT_EQ(g->layer, Layers::Hidden) << g->name;
}

TEST_F(PlayerObjectTest, DestroyTakesTheWholeBodyAndNothingHappensWithoutOne) {
    // A Ref turns false when its object is destroyed, while the raw pointer in the fixture would
    // be left dangling. The checks wait for a Step, so destruction may be finished by the frame
    // rather than inside Destroy.
    Ref<GameObject> h = hand;
    po.Destroy();
    Step();
    EXPECT_FALSE(po.go);
    EXPECT_FALSE(h);

    // With go left empty, all three calls must return without touching an object.
    PlayerObject empty;
    empty.SetDefaultLayers();
    empty.SetSpectateLayers();
    empty.Destroy();
    Step();
}

TEST_F(PlayerObjectTest, SmokeEndsTwelveSecondsAfterItsCreation) {
    // Ten steps of one second put the clock at 10 or later before the smoke is made. The end time
    // must therefore be at least 10 + 12 = 22, which a value counted from zero would miss.
    Step(10, 1.0f);
    FogSmoke smoke(Vector3(1, 2, 3));
    EXPECT_NEAR(smoke.t, Time::realtimeSinceStartup() + 12.0f, 1e-3f);
    EXPECT_GE(smoke.t, 22.0f - 1e-3f);
}

}  // namespace
