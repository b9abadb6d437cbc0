// The icons of every weapon of the built-in catalogue drawn headless in a grid, each cut to its
// opaque upper-left part as the catalogue measured it, in catalogue order (left to right, top to
// bottom). The picture is written to items_icons.png in build/<preset>/pictures.
#include <gtest/gtest.h>

#include <fstream>

#include "core/Items.h"
#include "core/Main.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pictures.h"
#include "tests/support/Pixels.h"

using namespace engine;

namespace {

class ItemsIconsRender : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        options.headless = true;
        options.noRender = false;
        options.width = 1100;
        options.height = 400;
        StartEngine();
        if (render::GraphicsDevice::Current().isNull()) GTEST_SKIP() << "no OpenGL on this machine";
        Main::UseMeshCacheLoad = false;
    }
};

TEST_F(ItemsIconsRender, EveryWeaponIcon) {
    Items::Load();
    std::vector<GameClass::BaseItemInfo*> weapons;
    for (auto& it : Items::iteminfo)
        if (it && it->cat == 0) weapons.push_back(it.get());
    ASSERT_GT(weapons.size(), 60u);

    // Cells of 2 x 1 units, 10 to a row, seen by an orthographic camera looking down +z.
    constexpr int kColumns = 10;
    const int rows = (static_cast<int>(weapons.size()) + kColumns - 1) / kColumns;
    const Color ground(0.55f, 0.6f, 0.7f, 1);
    std::vector<Vector3> centres;
    for (size_t i = 0; i < weapons.size(); ++i) {
        auto* it = weapons[i];
        const int col = static_cast<int>(i) % kColumns, row = static_cast<int>(i) / kColumns;
        const Vector3 centre(col * 2.0f - kColumns + 1, rows * 0.5f - row - 0.5f, 0);
        centres.push_back(centre);
        auto mat = Material::Create("Unlit/Texture");
        mat->SetMainTexture(it->icon);
        const float tw = static_cast<float>(it->icon->width()), th = static_cast<float>(it->icon->height());
        mat->SetMainTextureScale(Vector2(it->vIcon.x / tw, it->vIcon.y / th));
        mat->SetMainTextureOffset(Vector2(0, 1 - it->vIcon.y / th));
        // Fitted into 1.8 x 0.8, keeping the drawing's proportions.
        const float aspect = it->vIcon.x / it->vIcon.y;
        const float w = aspect > 1.8f / 0.8f ? 1.8f : 0.8f * aspect;
        GameObject* quad = GameObject::Create("icon_" + it->codename);
        quad->AddComponent<MeshFilter>()->SetMesh(Mesh::Load("Quad"));
        quad->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
        quad->transform()->SetPosition(centre);
        quad->transform()->SetLocalScale(Vector3(w, w / aspect, 1));
    }
    GameObject* camGo = GameObject::Create("cam");
    camGo->transform()->SetPosition(Vector3(0, 0, -10));
    auto* cam = camGo->AddComponent<Camera>();
    cam->orthographic = true;
    cam->orthographicSize = std::max(rows * 0.5f + 0.25f, (kColumns + 0.25f) * 400 / 1100);
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = ground;

    Step(2);
    auto shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    testsupport::WritePicture(*shot, "items_icons.png");

    // Every cell shows something at its centre, and the space between two rows shows the ground.
    auto at = [&](const Vector3& world) { return testsupport::PixelOf(*shot, *cam, world); };
    auto isGround = [&](const Color& c) {
        return std::abs(c.r - ground.r) < 0.05f && std::abs(c.g - ground.g) < 0.05f &&
               std::abs(c.b - ground.b) < 0.05f;
    };
    for (size_t i = 0; i < weapons.size(); ++i)
        EXPECT_FALSE(isGround(at(centres[i]))) << weapons[i]->codename;
    EXPECT_TRUE(isGround(at(centres[0] + Vector3(0, 0.47f, 0))));
}

}  // namespace
