// What the GL device does per draw, as it counts it: a scene of many objects in a few materials
// hands each program the camera once and switches little between draws; a still GUI uploads no
// buffer; a skinned body out of view is never posed; a posed body uploads only its positions and
// normals. And the picture stays right: the cubes are drawn where they stand.
#include <gtest/gtest.h>

#include "engine/gui/GUI.h"
#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screenshot.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/engine/GuiTestUtil.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class LeanDraw : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!StartPictureEngine(160, 120)) GTEST_SKIP() << "no OpenGL here";
    }
    const render::DeviceCounters& Counted() { return *render::GraphicsDevice::Current().counters(); }

    // A camera at the origin looking along +z, a grid of cubes in front in three materials.
    void Scene() {
        camera = GameObject::Create("camera")->AddComponent<Camera>();
        camera->backgroundColor = Color::black();
        camera->clearFlags = CameraClearFlags::SolidColor;
        const char* shaders[] = {"Standard", "Mobile/Diffuse", "Unlit/Color"};
        std::shared_ptr<Material> materials[3];
        for (int m = 0; m < 3; ++m) {
            materials[m] = Material::Create(shaders[m]);
            materials[m]->SetColor(Color(1, 0.2f * static_cast<float>(m), 0, 1));
        }
        auto cube = Mesh::Load("Cube");
        for (int i = 0; i < 60; ++i) {
            GameObject* go = GameObject::Create("cube" + std::to_string(i));
            go->transform()->SetPosition(
                Vector3(static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 2.5f, 12));
            go->transform()->SetLocalScale(Vector3(0.6f, 0.6f, 0.6f));
            go->AddComponent<MeshFilter>()->SetMesh(cube);
            go->AddComponent<MeshRenderer>()->SetSharedMaterial(materials[i % 3]);
        }
    }
    Camera* camera = nullptr;
};

TEST_F(LeanDraw, ManyObjectsInFewMaterialsSetLittlePerDraw) {
    Scene();
    Step(2);
    const render::DeviceCounters before = Counted();
    Step(4);
    const render::DeviceCounters& after = Counted();
    const double draws = static_cast<double>(after.draws - before.draws);
    ASSERT_GE(draws, 4 * 60.0);
    // Per draw: the model and normal matrices; the camera's values once per frame and program, a
    // colour and the state switches only where the material or program changes.
    EXPECT_LT(static_cast<double>(after.uniformSets - before.uniformSets) / draws, 2.5);
    EXPECT_LT(static_cast<double>(after.stateChanges - before.stateChanges) / draws, 1.2);
    EXPECT_EQ(after.bufferUploads, before.bufferUploads) << "a still scene uploads nothing";

    // Every cube is where it stands, in its material's colour; between them the background.
    auto shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "lean_draw_cubes.png");
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        const Vector3 p(static_cast<float>(i % 10) - 4.5f, static_cast<float>(i / 10) - 2.5f, 12);
        const Vector3 at = camera->WorldToScreenPoint(p);
        const Color c = shot->GetPixel(static_cast<int>(at.x), static_cast<int>(at.y));
        EXPECT_GT(c.r, 0.05f);
        if (i % 3 == 2) {
            EXPECT_NEAR(c.g, 0.4f, 0.05f) << "unlit colour";
        }
        const Vector3 gap = camera->WorldToScreenPoint(p + Vector3(0.5f, 0.5f, 0));
        EXPECT_LT(shot->GetPixel(static_cast<int>(gap.x), static_cast<int>(gap.y)).r, 0.05f);
    }
}

TEST_F(LeanDraw, AStillGuiUploadsNoBuffer) {
    auto white = Texture2D::Create(4, 4);
    guitest::MakeHook("panel", [white] {
        GUI::DrawTexture(Rect(10, 10, 50, 30), white);
        GUI::Label(Rect(10, 50, 140, 20), "still text");
        GUI::DrawTexture(Rect(80, 10, 60, 30), white);
    });
    Step(3);
    const uint64_t before = Counted().guiBufferUploads;
    Step(10);
    EXPECT_EQ(Counted().guiBufferUploads, before);
}

TEST_F(LeanDraw, ABodyOutOfViewIsNotPosedAndAPosedOneUploadsOnlyPositionsAndNormals) {
    auto* cam = GameObject::Create("camera")->AddComponent<Camera>();
    (void)cam;
    // A two-bone arm of a few triangles, first behind the camera.
    GameObject* arm = GameObject::Create("arm");
    Transform* b0 = GameObject::Create("b0")->transform();
    Transform* b1 = GameObject::Create("b1")->transform();
    b0->SetParent(arm->transform());
    b1->SetParent(b0);
    b1->SetLocalPosition({0, 1, 0});
    auto mesh = Mesh::Create();
    mesh->SetVertices({{-0.2f, 0, 0}, {0.2f, 0, 0}, {-0.2f, 2, 0}, {0.2f, 2, 0}});
    mesh->SetNormals(std::vector<Vector3>(4, Vector3::back()));
    mesh->SetColors(std::vector<Color>(4, Color::white()));
    BoneWeight lower, upper;
    lower.weight[0] = 1;
    upper.boneIndex[0] = 1;
    upper.weight[0] = 1;
    mesh->SetBoneWeights({lower, lower, upper, upper});
    mesh->SetBindposes({Matrix4x4::identity(), Matrix4x4::Translate({0, -1, 0})});
    mesh->SetTriangles({0, 2, 1, 1, 2, 3});
    auto* smr = arm->AddComponent<SkinnedMeshRenderer>();
    smr->sharedMesh = mesh;
    smr->bones = {b0, b1};
    smr->SetSharedMaterial(Material::Create("Unlit/VertexColor"));
    arm->transform()->SetPosition({0, -1, -10});

    Step(2);
    uint64_t bakes = SkinnedMeshRenderer::bakeCount();
    for (int i = 0; i < 5; ++i) {
        b1->SetLocalEulerAngles({0, 0, static_cast<float>(i * 10)});
        Step();
    }
    EXPECT_EQ(SkinnedMeshRenderer::bakeCount(), bakes) << "out of view, never posed";

    // In view: posed each frame the pose changes, and only its two moving streams go up again.
    arm->transform()->SetPosition({0, -1, 6});
    Step(2);
    bakes = SkinnedMeshRenderer::bakeCount();
    const uint64_t uploads = Counted().bufferUploads;
    for (int i = 0; i < 5; ++i) {
        b1->SetLocalEulerAngles({0, 0, static_cast<float>(i * 10)});
        Step();
    }
    EXPECT_EQ(SkinnedMeshRenderer::bakeCount(), bakes + 5);
    EXPECT_EQ(Counted().bufferUploads, uploads + 5 * 2);
}

}  // namespace
