// The cameras' index of live renderers gives exactly the draws of looking at every renderer there
// is, on a voxel map and on a classic map, seen from many places and directions, and again after
// the world changes under it: blocks broken and built (chunks meshed again), objects moved across
// columns, hidden, shown, disabled, given another mesh, made and destroyed.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SceneRenderer.h"
#include "engine/scene/Transform.h"
#include "tests/world/ChunkMeshFixture.h"
#include "tests/world/MapFixture.h"

namespace {

// Takes down every draw as it comes.
class RecordingDevice : public engine::render::GraphicsDevice {
public:
    struct Draw {
        const engine::Mesh* mesh;
        int subMesh;
        const engine::Material* material;
        engine::Matrix4x4 model;
        bool operator==(const Draw& o) const {
            return mesh == o.mesh && subMesh == o.subMesh && material == o.material &&
                   std::memcmp(model.data(), o.model.data(), 16 * sizeof(float)) == 0;
        }
    };
    std::string Describe() const override { return "recording"; }
    void SetTarget(engine::RenderTexture*) override {}
    void SetViewport(const engine::render::RectInt&) override {}
    void Clear(bool, bool, const Color&) override {}
    void SetCamera(const engine::render::CameraState&) override {}
    void DrawMesh(const engine::Mesh& mesh, int subMesh, const engine::Material& material,
                  const engine::Matrix4x4& model) override {
        draws.push_back({&mesh, subMesh, &material, model});
    }
    void DrawSky(const engine::Material&) override {}
    void Blit(engine::Texture*, const engine::Material*) override {}
    bool ReadPixels(engine::RenderTexture*, const engine::render::RectInt&,
                    std::vector<engine::Color32>&) override {
        return false;
    }
    void Release(int) override {}
    std::vector<Draw> draws;
};

// Draws through `camera` both ways and compares; returns how many draws there were.
size_t CompareBothWays(engine::Camera& camera, RecordingDevice& device, const std::string& where) {
    using engine::render::SceneRenderer;
    device.draws.clear();
    SceneRenderer::byRegion = false;
    SceneRenderer::RenderCamera(camera);
    const std::vector<RecordingDevice::Draw> every = device.draws;
    device.draws.clear();
    SceneRenderer::byRegion = true;
    SceneRenderer::RenderCamera(camera);
    EXPECT_EQ(device.draws.size(), every.size()) << where;
    if (device.draws.size() == every.size())
        for (size_t i = 0; i < every.size(); ++i)
            if (!(device.draws[i] == every[i])) {
                ADD_FAILURE() << where << ": draw " << i << " differs";
                break;
            }
    return every.size();
}

// Cameras on a ring of places over `centre`, turned all the way round, looking up, level and down.
struct Poses {
    Vector3 centre;
    float radius = 20, height = 10;
    int places = 6;
};

// Every pose of `p` through a camera of its own; returns the draws of all of them and how many
// poses saw nothing.
size_t CompareFromEverywhere(const Poses& p, RecordingDevice& device, const std::string& what, int& blind) {
    GameObject* go = GameObject::Create("culling camera");
    auto* camera = go->AddComponent<engine::Camera>();
    camera->farClipPlane = 300;
    size_t total = 0;
    blind = 0;
    for (int i = 0; i < p.places; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / static_cast<float>(p.places);
        const float r = i == 0 ? 0.0f : p.radius;
        go->transform()->SetPosition(p.centre + Vector3(std::cos(a) * r, p.height, std::sin(a) * r));
        for (int yaw = 0; yaw < 360; yaw += 30)
            for (float pitch : {-50.0f, 0.0f, 35.0f}) {
                go->transform()->SetEulerAngles(Vector3(pitch, static_cast<float>(yaw), 0));
                const size_t n = CompareBothWays(*camera, device,
                                                 what + " place " + std::to_string(i) + " yaw " +
                                                     std::to_string(yaw) + " pitch " + std::to_string(pitch));
                total += n;
                blind += n == 0;
            }
    }
    Object::DestroyImmediate(go);
    return total;
}

class CullingVoxel : public chunkmesh::ChunkMeshTest {
protected:
    void SetUp() override {
        ChunkMeshTest::SetUp();
        engine::render::GraphicsDevice::SetCurrent(&device);
    }
    void TearDown() override {
        engine::render::GraphicsDevice::SetCurrent(nullptr);
        engine::render::SceneRenderer::byRegion = true;
        ChunkMeshTest::TearDown();
    }
    void MeshEverything() {
        VoxelMap::RenderAll();
        for (int i = 0; i < 400 && VoxelMap::BuildsPending(); ++i) Step();
        ASSERT_FALSE(VoxelMap::BuildsPending());
    }
    RecordingDevice device;
};

TEST_F(CullingVoxel, TheIndexGivesTheDrawsOfEveryRendererOnAVoxelMap) {
    // 128 x 32 x 128 blocks: rolling ground, a ridge, towers, so chunks lie in many columns and
    // heights.
    NewWorld(8, 2, 8);
    for (int x = 0; x < 128; ++x)
        for (int z = 0; z < 128; ++z) {
            const int top = 3 + static_cast<int>(3 * std::sin(x * 0.1f) + 2 * std::cos(z * 0.13f) + 3);
            for (int y = 0; y <= top; ++y) VoxelMap::SetBlock(x, y, z, chunkmesh::kWhite, y == top ? 1 : 2);
        }
    Fill(40, 8, 10, 42, 28, 110, chunkmesh::kWhite, 5);
    for (int t = 0; t < 6; ++t) Fill(10 + t * 19, 8, 70, 13 + t * 19, 31, 73, chunkmesh::kWhite, 5);
    MeshEverything();

    const Poses overMap{Vector3(64, 0, 64), 50, 14, 7};
    int blind = 0;
    EXPECT_GT(CompareFromEverywhere(overMap, device, "voxel", blind), 1000u);
    EXPECT_LT(blind, 60) << "most poses see something";

    // Blocks broken and built, the chunks meshed again; a free-standing object wandering over the
    // map, hidden and shown; a chunk disabled.
    for (int x = 30; x < 90; ++x) VoxelMap::SetBlock(x, 12, 64, chunkmesh::kWhite, 3);
    for (int y = 8; y < 28; ++y) VoxelMap::SetBlock(41, y, 60, chunkmesh::kWhite, 0);
    MeshEverything();
    GameObject* crate = GameObject::Create("crate");
    auto crateMesh = engine::Mesh::CreatePrimitive(engine::PrimitiveType::Cube);
    crate->AddComponent<engine::MeshFilter>()->sharedMesh = crateMesh;
    crate->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(engine::Material::Create("Unlit/Color"));
    CChunk* chunk = nullptr;
    for (int x = 0; x < VoxelMap::MAP_SIZE_X && !chunk; ++x)
        if (CChunk* c = VoxelMap::chunks->Get(x, 0, 4); c && c->go) chunk = c;
    ASSERT_TRUE(chunk);
    const Poses nearer{Vector3(64, 0, 64), 30, 12, 4};
    for (int step = 0; step < 5; ++step) {
        SCOPED_TRACE(step);
        crate->transform()->SetPosition(Vector3(10.0f + step * 27.0f, 12, 20.0f + step * 21.0f));
        crate->transform()->SetLocalScale(Vector3(1 + step, 1, 1));
        crate->SetActive(step != 2);
        if (step == 3) {
            // The mesh itself grows, in place.
            std::vector<Vector3> v = crateMesh->vertices();
            for (Vector3& p : v) p = p * 30.0f;
            crateMesh->SetVertices(v);
        }
        chunk->go->GetComponent<engine::MeshRenderer>()->SetEnabled(step % 2 == 0);
        CompareFromEverywhere(nearer, device, "voxel after edits", blind);
    }
}

class CullingClassic : public maptest::MapLoader {
protected:
    void SetUp() override {
        MapLoader::SetUp();
        engine::render::GraphicsDevice::SetCurrent(&device);
    }
    void TearDown() override {
        engine::render::GraphicsDevice::SetCurrent(nullptr);
        engine::render::SceneRenderer::byRegion = true;
        MapLoader::TearDown();
    }
    RecordingDevice device;
};

TEST_F(CullingClassic, TheIndexGivesTheDrawsOfEveryRendererOnAClassicMap) {
    ASSERT_TRUE(Map::Load("yard"));
    StepUntilLoaded();
    Step(5);
    const Poses yard{Vector3(0, 0, 0), 12, 2, 6};
    int blind = 0;
    EXPECT_GT(CompareFromEverywhere(yard, device, "yard", blind), 500u);
    EXPECT_LT(blind, 100);

    // Objects of the map moved far and back, one given another mesh, a parent turned (its children
    // move with it), one made and one destroyed.
    std::vector<engine::MeshRenderer*> renderers;
    for (engine::Renderer* r : engine::Renderer::All())
        if (auto* m = dynamic_cast<engine::MeshRenderer*>(r); m && m->isActiveAndEnabled())
            renderers.push_back(m);
    ASSERT_GE(renderers.size(), 4u);
    engine::MeshRenderer* moved = renderers[renderers.size() / 3];
    engine::MeshRenderer* remeshed = renderers[renderers.size() / 2];
    Transform* parentOfSome = nullptr;
    for (auto* r : renderers)
        if (Transform* p = r->transform()->parent(); p && p->childCount() > 1) parentOfSome = p;
    const Vector3 was = moved->transform()->position();
    for (int step = 0; step < 4; ++step) {
        SCOPED_TRACE(step);
        moved->transform()->SetPosition(was + Vector3(step * 40.0f - 60, 0, step * 7.0f));
        if (step == 1) remeshed->GetComponent<engine::MeshFilter>()->SetMesh(engine::Mesh::Load("Cube"));
        if (step == 2 && parentOfSome) parentOfSome->Rotate(Vector3(0, 90, 0));
        if (step == 3) {
            Object::DestroyImmediate(renderers.front()->gameObject());
            GameObject* made = GameObject::Create("made");
            made->AddComponent<engine::MeshRenderer>()->SetSharedMaterial(
                engine::Material::Create("Unlit/Color"));
            made->AddComponent<engine::MeshFilter>()->SetMesh(engine::Mesh::Load("Cube"));
            made->transform()->SetPosition(Vector3(3, 1, 3));
        }
        CompareFromEverywhere(yard, device, "yard after edits", blind);
    }
}

}  // namespace
