// The quads of an image whose sprite shows only part of its texture: the simple, filled and sliced
// forms all sample inside that part.
#include <gtest/gtest.h>

#include <vector>

#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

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
    ExpectRect(quads[0].uv, Rect(0, 28.0f / 128, 100.0f / 256, 100.0f / 128));

    // A 10-texel border within the 200 x 100 part: the corner quad at the lower left.
    quads.clear();
    img->type = ImageType::Sliced;
    img->border = Vector4(10, 10, 10, 10);
    img->Populate(quads, Color::white());
    ASSERT_EQ(quads.size(), 9u);
    ExpectRect(quads[6].uv, Rect(0, 28.0f / 128, 10.0f / 256, 10.0f / 128));
    ExpectRect(quads[2].uv, Rect(190.0f / 256, 118.0f / 128, 10.0f / 256, 10.0f / 128));
}

}  // namespace
