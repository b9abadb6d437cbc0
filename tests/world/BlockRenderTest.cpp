// Emitted blocks and boxes drawn headless: a floor with a wall on it, where the floor cells next to
// the wall darken towards it (ambient occlusion in the vertex colours), and a free-standing box.
// The picture is written to block_render.png in build/<preset>/pictures.
#include <gtest/gtest.h>

#include "core/EngineSettings.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "match/Controll.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pixels.h"
#include "tests/support/VoxelWorld.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

using namespace engine;

namespace {

class BlockRender : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!StartPictureEngine(320, 240)) GTEST_SKIP() << "no OpenGL on this machine";
        testsupport::UseVoxelMode();
        testsupport::NewVoxelWorld();
    }
};

GameObject* Show(const char* name, std::shared_ptr<Mesh> mesh) {
    auto mat = Material::Load("materials/vertex_color");
    GameObject* go = GameObject::Create(name);
    go->AddComponent<MeshFilter>()->SetMesh(mesh);
    auto* r = go->AddComponent<MeshRenderer>();
    r->SetSharedMaterials(
        std::vector<std::shared_ptr<Material>>(static_cast<size_t>(mesh->subMeshCount()), mat));
    return go;
}

}  // namespace

TEST_F(BlockRender, OcclusionDarkensTheFloorNextToTheWall) {
    const Color white(1, 1, 1, 1);
    for (int x = 2; x < 9; ++x)
        for (int z = 2; z < 9; ++z) VoxelMap::SetBlock(x, 1, z, white, 1);
    for (int x = 2; x < 9; ++x) VoxelMap::SetBlock(x, 2, 8, white, 1);  // the wall along the far edge

    _MeshBuilder::Create();
    for (int x = 2; x < 9; ++x)
        for (int y = 1; y < 3; ++y)
            for (int z = 2; z < 9; ++z)
                if (VoxelMap::GetBlock(x, y, z) > 0) {
                    Vector3 p(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z));
                    _BlockBuilder::Build(1, p, p, white);
                }
    auto world = _MeshBuilder::ToMesh();
    ASSERT_TRUE(world);
    Show("blocks", world);

    _MeshBuilder::Create();
    _BlockBuilder::SetPivot(Vector3(0.5f, 0, 0.5f));
    _BlockBuilder::BuildBox(Vector3(0, 0, 0), 1.5f, 1.5f, 1.5f, Color(0.9f, 0.6f, 0.2f, 1));
    auto box = _MeshBuilder::ToMesh();
    ASSERT_TRUE(box);
    Show("box", box)->transform()->SetPosition({11.5f, 1, 5});

    GameObject* camGo = GameObject::Create("cam");
    camGo->transform()->SetPosition({6.5f, 9, -2});
    camGo->transform()->LookAt({6.5f, 1.5f, 5.5f});
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0.1f, 0.1f, 0.2f, 1);

    Step(2);
    auto shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "block_render.png");

    auto probe = [&](const Vector3& world) { return testsupport::PixelOf(*shot, *cam, world); };
    // Top faces of the floor: the middle of the floor is unoccluded, the cell just before the wall is
    // darker along its edge against the wall.
    Color open = probe({5.5f, 2.0f, 4.5f});
    Color nearWall = probe({5.5f, 2.0f, 7.9f});
    EXPECT_GT(open.r, 0.3f) << "the floor is drawn";
    EXPECT_LT(nearWall.r, open.r - 0.1f) << "occlusion darkens the floor at the foot of the wall";
    Color boxTop = probe({11.5f, 2.5f, 5});
    EXPECT_GT(boxTop.r, boxTop.b + 0.2f) << "the orange box is drawn above its pivot";
}
