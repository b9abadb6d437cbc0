// The quads of an image whose sprite shows only part of its texture: the simple, filled and sliced
// forms all sample inside that part. Turned widgets are drawn turned; text follows its parents'
// scales.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Calls Populate directly on images and texts and inspects the quads it writes, without loading a
// scene. The image tests check texture coordinates for three image types, then the rectangle,
// angle and centre of turned and mirrored widgets. The text test compares glyph extents before and
// after its parent is scaled. The quad list is emptied between calls, so the counts and indices
// refer to one Populate.
class UiGraphicTest : public testsupport::EngineFixture {};

void ExpectRect(const Rect& got, const Rect& want) {
    EXPECT_NEAR(got.x, want.x, 1e-5f);
    EXPECT_NEAR(got.y, want.y, 1e-5f);
    EXPECT_NEAR(got.width, want.width, 1e-5f);
    EXPECT_NEAR(got.height, want.height, 1e-5f);
}

TEST_F(UiGraphicTest, AnImageSamplesOnlyItsSpritesPartOfTheTexture) {
    GameObject* go = GameObject::Create("img");
    go->AddComponent<RectTransform>()->sizeDelta = Vector2(100, 50);
    auto* img = go->AddComponent<Image>();
    img->sprite = Texture2D::Create(256, 128, TextureFormat::RGBA32, false);
    // The upper-left 200 x 100 texels.
    img->spriteRect = Rect(0, 28.0f / 128, 200.0f / 256, 100.0f / 128);
    std::vector<detail::GUIQuad> quads;

    img->Populate(quads, Color::white());
    ASSERT_EQ(quads.size(), 1u);
    ExpectRect(quads[0].uv, img->spriteRect);

    quads.clear();
    img->type = ImageType::Filled;
    img->fillAmount = 0.5f;
    img->Populate(quads, Color::white());
    ASSERT_EQ(quads.size(), 1u);
    // Half the fill keeps the left half of the sprite's part: the width drops from 200 to 100
    // texels while the origin and height stay.
    ExpectRect(quads[0].uv, Rect(0, 28.0f / 128, 100.0f / 256, 100.0f / 128));

    // A 10-texel border within the 200 x 100 part: the corner quad at the lower left.
    quads.clear();
    img->type = ImageType::Sliced;
    img->border = Vector4(10, 10, 10, 10);
    img->Populate(quads, Color::white());
    // Three columns by three rows; index 2 is the upper right corner and index 6 the lower left.
    ASSERT_EQ(quads.size(), 9u);
    ExpectRect(quads[6].uv, Rect(0, 28.0f / 128, 10.0f / 256, 10.0f / 128));
    // The upper right corner starts one border short of the part's far edges: 200 - 10 = 190
    // across and 28 + 100 - 10 = 118 up.
    ExpectRect(quads[2].uv, Rect(190.0f / 256, 118.0f / 128, 10.0f / 256, 10.0f / 128));
}

TEST_F(UiGraphicTest, TurnedImagesKeepTheirShapeAndMirroredOnesTheirBox) {
    GameObject* go = GameObject::Create("arrow");
    auto* rt = go->AddComponent<RectTransform>();
    rt->sizeDelta = Vector2(40, 20);
    auto* img = go->AddComponent<Image>();
    std::vector<detail::GUIQuad> quads;
    img->Populate(quads, Color::white());
    ASSERT_EQ(quads.size(), 1u);
    const Rect plain = quads[0].rect;
    EXPECT_EQ(quads[0].angle, 0);

    struct Case {
        float turn, angle;
    } cases[] = {{30, 30}, {90, 90}, {200, -160}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.turn);
        rt->SetLocalEulerAngles(Vector3(0, 0, c.turn));
        quads.clear();
        img->Populate(quads, Color::white());
        ASSERT_EQ(quads.size(), 1u);
        // The turn travels in the angle alone; the rectangle stays the unturned one.
        ExpectRect(quads[0].rect, plain);
        EXPECT_NEAR(quads[0].angle, c.angle, 1e-3f);
        // Half of the 40 x 20 size, so the widget turns about its middle.
        EXPECT_NEAR(quads[0].centre.x, plain.x + 20, 1e-4f);
        EXPECT_NEAR(quads[0].centre.y, plain.y + 10, 1e-4f);
    }
    // A mirror (the flip of a scale tween through -1) is drawn as its box, unturned.
    rt->SetLocalEulerAngles(Vector3(0, 0, 0));
    rt->SetLocalScale(Vector3(-1, 1, 1));
    quads.clear();
    img->Populate(quads, Color::white());
    EXPECT_EQ(quads[0].angle, 0);
    ExpectRect(quads[0].rect, plain);
}

TEST_F(UiGraphicTest, TextGlyphsFollowTheScaleOfTheirParents) {
    GameObject* parent = GameObject::Create("zone");
    auto* prt = parent->AddComponent<RectTransform>();
    prt->sizeDelta = Vector2(400, 100);
    GameObject* go = GameObject::Create("line");
    auto* rt = go->AddComponent<RectTransform>();
    go->transform()->SetParent(parent->transform(), false);
    rt->sizeDelta = Vector2(400, 100);
    auto* t = go->AddComponent<Text>();
    t->text = "Wide";
    t->fontSize = 40;
    // Width from the leftmost to the rightmost glyph edge, populated afresh on each call. With no
    // quads the start values give a hugely negative width, which the check against 40 below also
    // catches.
    auto extent = [&] {
        std::vector<detail::GUIQuad> quads;
        t->Populate(quads, Color::white());
        float x0 = 1e9f, x1 = -1e9f;
        for (const auto& q : quads) x0 = std::min(x0, q.rect.x), x1 = std::max(x1, q.rect.xMax());
        return x1 - x0;
    };
    const float full = extent();
    ASSERT_GT(full, 40);
    prt->SetLocalScale(Vector3(0.5f, 0.5f, 0.5f));
    EXPECT_NEAR(extent(), full / 2, full * 0.06f);
}

}  // namespace
