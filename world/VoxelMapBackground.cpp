// The whole-map render of a freshly filled world, and the background under the map: a water plane
// and a ground platform, each one 640 x 640 square centred under the map, chosen by the block at
// (0, 0, 0). Main thread only; the squares go through the shared mesh builder.
#include <limits>
#include <memory>

#include "core/Layers.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Engine.h"
#include "engine/scene/Template.h"
#include "world/VoxelMap.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

Ref<Transform> VoxelMap::trMapPlatform;

namespace {

// Side of the background squares in blocks.
constexpr float kBackgroundSize = 640.0f;
// Block types at (0, 0, 0) that choose the background.
constexpr int kWaterType = 40;
constexpr int kGroundType = 41;
constexpr float kWaterHeight = 0.8f;
constexpr float kGroundHeight = -1.0f;
constexpr int kUpFace = 4;

void DestroyObject(Ref<GameObject>& ref) {
    if (GameObject* obj = ref.get()) Object::Destroy(obj);
    ref.reset();
}

}  // namespace

std::vector<engine::Vector3Int> VoxelMap::m_RenderQueue;
size_t VoxelMap::m_RenderQueueNext = 0;
bool VoxelMap::m_RenderQueueGlass = false;
bool VoxelMap::m_MapLookedUp = false;
bool VoxelMap::m_RenderQueueSpread = false;

void VoxelMap::RenderAll() {
    m_RenderQueue.clear();
    m_RenderQueueNext = 0;
    m_RenderQueueGlass = true;
    if (chunks) chunks->ForEach([](CChunk& c) { m_RenderQueue.emplace_back(c.x, c.y, c.z); });
    // Without frames to spread it over, or with a small world, all at once.
    m_RenderQueueSpread =
        m_RenderQueue.size() > static_cast<size_t>(kChunksPerFrame) && engine::Engine::Instance();
    if (!m_RenderQueueSpread) {
        RenderQueued(std::numeric_limits<int>::max());
        return;
    }
    // Chunks made by an edit before their turn keep that mesh: the queue passes over them.
    for (const auto& c : m_RenderQueue) chunks->Get(c.x, c.y, c.z)->ReleaseObject();
    // The first run goes at the end of this frame, like the others.
    EnsureRenderHook();
}

void VoxelMap::RenderQueued(int budget) {
    if (!m_MapLookedUp && !goMap) goMap = GameObject::Find("Map");
    m_MapLookedUp = true;
    int done = 0;
    while (done < budget && m_RenderQueueNext < m_RenderQueue.size()) {
        const engine::Vector3Int c = m_RenderQueue[m_RenderQueueNext++];
        CChunk* chunk = chunks ? chunks->Get(c.x, c.y, c.z) : nullptr;
        if (!chunk || (m_RenderQueueSpread && chunk->go)) continue;
        Render(c.x, c.y, c.z);
        chunk->dirty = false;
        ++done;
    }
    m_MapLookedUp = false;
    if (m_RenderQueueNext < m_RenderQueue.size() || !m_RenderQueueGlass) return;
    // Spread over frames, the glass (a sweep of the whole world) has a frame of its own.
    if (m_RenderQueueSpread && done > 0) return;
    m_RenderQueue.clear();
    m_RenderQueueNext = 0;
    m_RenderQueueGlass = false;
    m_NeedRenderDynamicGlass = true;
    m_NeedRenderStaticGlass = true;
    TryRenderGlass();
}

void VoxelMap::DropRenderQueue() {
    m_RenderQueue.clear();
    m_RenderQueueNext = 0;
    m_RenderQueueGlass = false;
}

void VoxelMap::EnsureRenderHook() {
    static engine::Engine* hooked = nullptr;
    engine::Engine* e = engine::Engine::Instance();
    if (!e || e == hooked) return;
    hooked = e;
    e->AddHook(engine::FramePhase::EndOfFrame, [] {
        if (BuildsPending()) RenderQueued(kChunksPerFrame);
    });
}

void VoxelMap::LoadBackground() {
    WATER_LEVEL = 0;
    const int type = GetBlock(0, 0, 0);
    if (type == kWaterType) WATER_LEVEL = kWaterHeight;
    if (type == kGroundType) WATER_LEVEL = kGroundHeight;
    GenerateBackground(WATER_LEVEL, GetLastColorFixed());
}

void VoxelMap::GenerateBackground(float y, Color c) {
    DestroyObject(goMapWater);
    GameObject* water = GameObject::Create("MapBackWater");
    water->transform()->SetPosition(Vector3(0, y, 0));
    water->transform()->SetRotation(Quaternion::identity());
    auto* mf = water->AddComponent<engine::MeshFilter>();
    auto* mr = water->AddComponent<engine::MeshRenderer>();
    if (auto source = engine::Material::Load("Materials/vertexcolorlit")) {
        auto m = engine::Material::Create(*source);
        m->SetColor("_Color", c);
        m->SetFloat("_Metallic", 0.5f);
        m->SetFloat("_Glossiness", 0.0f);
        mr->SetSharedMaterial(std::move(m));
    }
    mr->shadowCastingMode = engine::ShadowCastingMode::Off;

    // One up face at height 0; the pivot puts the square's centre under the map's centre.
    const Vector3 pivot((kBackgroundSize - static_cast<float>(BLOCK_SIZE_X)) * 0.5f, 0,
                        (kBackgroundSize - static_cast<float>(BLOCK_SIZE_Z)) * 0.5f);
    _MeshBuilder::Create();
    _BlockBuilder::SetPivot(pivot);
    _BlockBuilder::SetTexCoord(0, 1, 1);
    _BlockBuilder::BuildFaceBlock(0, kUpFace, Vector3::zero(), c, kBackgroundSize, 0, kBackgroundSize);
    mf->SetMesh(_MeshBuilder::ToMesh());
    goMapWater = water;

    DestroyObject(goMapPlatform);
    GameObject* platform = engine::Instantiate(water);
    platform->name = "MapBackPlatform";
    if (auto* pr = platform->GetComponent<engine::MeshRenderer>()) {
        // Its own copy: the water keeps its colour.
        if (auto m = pr->material()) {
            if (y < 0) {
                m->SetColor("_Color", c);
                m->SetMainTexture(engine::Texture2D::Load("Textures/groundblock"));
                m->SetMainTextureScale(Vector2(kBackgroundSize, kBackgroundSize));
            } else {
                m->SetColor("_Color", Color(0.5f, 0.5f, 0.5f, 1.0f));
            }
        }
    }
    platform->transform()->SetPosition(Vector3::zero());
    auto* box = platform->AddComponent<engine::BoxCollider>();
    box->center = Vector3(kBackgroundSize * 0.5f, 0, kBackgroundSize * 0.5f) - pivot;
    box->size = Vector3(kBackgroundSize, 0, kBackgroundSize);
    goMapPlatform = platform;
    trMapPlatform = platform->transform();

    if (y <= 0) DestroyObject(goMapWater);

    for (GameObject* go : {goMapWater.get(), goMapPlatform.get()}) {
        if (!go) continue;
        Object::DontDestroyOnLoad(go);
        go->layer = Layers::LevelCollision;
    }
}
