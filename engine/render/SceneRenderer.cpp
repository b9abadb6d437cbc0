#include "engine/render/SceneRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Renderer.h"
#include "engine/render/RendererIndex.h"
#include "engine/render/Screen.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine::render {

namespace {

CameraState MakeState(const Camera& cam) {
    CameraState s;
    s.view = cam.worldToCameraMatrix();
    s.projection = cam.projectionMatrix();
    s.position = cam.transform()->position();
    if (Light* sun = Light::Sun()) {
        s.hasLight = true;
        // Light travels along the light's forward axis; shading wants the way back to it.
        s.lightDirection = -sun->transform()->forward().normalized();
        float k = std::max(0.0f, sun->intensity);
        s.lightColor = Color(sun->color.r * k, sun->color.g * k, sun->color.b * k, 1.0f);
    }
    float ai = std::max(0.0f, RenderSettings::ambientIntensity);
    if (RenderSettings::ambientMode == AmbientMode::Flat) {
        s.ambientSky = s.ambientEquator = s.ambientGround = RenderSettings::ambientLight() * ai;
    } else {
        s.ambientSky = RenderSettings::ambientSkyColor * ai;
        s.ambientEquator = RenderSettings::ambientEquatorColor * ai;
        s.ambientGround = RenderSettings::ambientGroundColor * ai;
    }
    if (RenderSettings::fog) {
        s.fog = static_cast<FogKind>(static_cast<int>(RenderSettings::fogMode));
        s.fogColor = RenderSettings::fogColor;
        s.fogStart = RenderSettings::fogStartDistance;
        s.fogEnd = RenderSettings::fogEndDistance;
        s.fogDensity = RenderSettings::fogDensity;
    }
    return s;
}

// Queues in order; within a transparent queue far to near, so nearer draws blend over farther
// ones; within an opaque one by program, texture and material, so that the device changes little
// between draws. Ties keep the collection order.
bool DrawsBefore(const DrawItem& a, const DrawItem& b) {
    if (a.queue != b.queue) return a.queue < b.queue;
    if (a.queue > 2500) {
        if (a.distance != b.distance) return a.distance > b.distance;
        return a.order < b.order;
    }
    auto id = [](const Object* o) { return o ? o->GetInstanceID() : 0; };
    if (a.program != b.program) return id(a.program) < id(b.program);
    if (a.texture != b.texture) return id(a.texture) < id(b.texture);
    if (a.material != b.material) return id(a.material) < id(b.material);
    return a.order < b.order;
}

void DrawScene(Camera& cam, const CameraState& state, const RectInt& viewport) {
    GraphicsDevice& device = GraphicsDevice::Current();
    device.SetViewport(viewport);
    switch (cam.clearFlags) {
        case CameraClearFlags::Skybox:
        case CameraClearFlags::SolidColor:
            device.Clear(true, true, cam.backgroundColor);
            break;
        case CameraClearFlags::Depth:
            device.Clear(false, true, cam.backgroundColor);
            break;
        case CameraClearFlags::Nothing:
            break;
    }
    device.SetCamera(state);
    auto sky = RenderSettings::skybox;
    if (cam.clearFlags == CameraClearFlags::Skybox && sky && sky->shader() &&
        sky->shader()->kind == ShaderKind::Sky)
        device.DrawSky(*sky);

    // The lists are kept from camera to camera and frame to frame, so that a steady scene draws
    // without allocating; a draw started from inside another (an effect drawing a camera) gets its own.
    static int depth = 0;
    static std::vector<DrawItem> keptItems, keptVisible;
    static std::vector<Renderer*> keptRenderers;
    std::vector<DrawItem> ownItems, ownVisible;
    std::vector<Renderer*> ownRenderers;
    const bool nested = depth > 0;
    struct Depth {
        Depth() { ++depth; }
        ~Depth() { --depth; }
    } inDraw;
    std::vector<DrawItem>& items = nested ? ownItems : keptItems;
    std::vector<DrawItem>& visible = nested ? ownVisible : keptVisible;
    std::vector<Renderer*>& renderers = nested ? ownRenderers : keptRenderers;
    items.clear();
    visible.clear();
    renderers.clear();
    const Matrix4x4 viewProj = state.projection * state.view;
    size_t walked = 0;
    // The candidates come as a list of their own: renderers may be made while collecting (none are
    // today).
    if (SceneRenderer::byRegion) {
        walked = RendererIndex::Get().Collect(viewProj, renderers);
    } else {
        renderers.assign(Renderer::All().begin(), Renderer::All().end());
        walked = renderers.size();
    }
    const auto mask = static_cast<uint32_t>(cam.cullingMask);
    Bounds box;
    for (Renderer* r : renderers) {
        if (!r->isActiveAndEnabled()) continue;
        int layer = r->gameObject()->layer;
        if (layer < 0 || layer > 31 || !(mask & (1u << layer))) continue;
        // What a renderer can say of its box before it does the work (a skinned mesh's bones).
        if (SceneRenderer::byRegion && r->CullBox(box) && !RendererIndex::Visible(box, viewProj)) continue;
        const size_t first = items.size();
        r->CollectDraws(cam, items);
        // Equal draws keep the order of the renderers' creation and of their sub-meshes.
        for (size_t i = first; i < items.size(); ++i)
            items[i].order = (r->creationOrder() << 16) | (i - first);
    }
    visible.reserve(items.size());
    for (auto& d : items) {
        if (d.cull && !RendererIndex::Visible(d.worldBounds, viewProj)) continue;
        d.distance = (d.worldBounds.center - state.position).sqrMagnitude();
        d.program = d.material->shader().get();
        d.texture = d.material->drawValues().mainTexture;
        visible.push_back(d);
    }
    std::sort(visible.begin(), visible.end(), DrawsBefore);
    for (auto& d : visible) device.DrawMesh(*d.mesh, d.subMesh, *d.material, d.model);
    SceneRenderer::Counters& counted = SceneRenderer::counters();
    ++counted.cameraPasses;
    counted.renderersWalked += walked;
    counted.sceneDraws += visible.size();
}

// While a frame is drawn at a scene size other than the screen's: the picture the cameras that draw
// on the screen draw into instead, scaled up to the screen once they all have.
RenderTexture* g_scene = nullptr;
int g_sceneWidth = 0, g_sceneHeight = 0;

}  // namespace

SceneRenderer::Counters& SceneRenderer::counters() {
    static Counters c;
    return c;
}

void SceneRenderer::RenderCamera(Camera& cam) {
    GraphicsDevice& device = GraphicsDevice::Current();
    if (device.isNull() || !cam.gameObject()) return;
    Rect pr = cam.pixelRect();
    RenderTexture* target = cam.targetTexture.get();
    if (!target && g_scene) {
        // The camera's rectangle stays in screen pixels for everyone else; only the drawing shrinks.
        const float sx = static_cast<float>(g_scene->width()) / static_cast<float>(Screen::width());
        const float sy = static_cast<float>(g_scene->height()) / static_cast<float>(Screen::height());
        pr = Rect(pr.x * sx, pr.y * sy, pr.width * sx, pr.height * sy);
        target = g_scene;
    }
    RectInt viewport{static_cast<int>(std::lround(pr.x)), static_cast<int>(std::lround(pr.y)),
                     static_cast<int>(std::lround(pr.width)), static_cast<int>(std::lround(pr.height))};
    if (viewport.width <= 0 || viewport.height <= 0) return;
    CameraState state = MakeState(cam);

    std::vector<ImageEffect*> effects;
    for (auto* e : cam.gameObject()->GetComponents<ImageEffect>())
        if (e->enabled()) effects.push_back(e);

    if (effects.empty()) {
        device.SetTarget(target);
        DrawScene(cam, state, viewport);
        return;
    }
    // Draw into a picture of the camera's size, let each effect rework it, then put it in place.
    auto a = RenderTexture::GetTemporary(viewport.width, viewport.height, 24);
    auto b = RenderTexture::GetTemporary(viewport.width, viewport.height, 24);
    device.SetTarget(a.get());
    if (cam.clearFlags == CameraClearFlags::Depth || cam.clearFlags == CameraClearFlags::Nothing) {
        // The pooled picture holds an older frame; a camera with effects always covers its rect.
        device.SetViewport({0, 0, viewport.width, viewport.height});
        device.Clear(true, true, Color::clear());
    }
    DrawScene(cam, state, {0, 0, viewport.width, viewport.height});
    RenderTexture* src = a.get();
    RenderTexture* dst = b.get();
    for (auto* e : effects) {
        e->OnRenderImage(*src, *dst);
        std::swap(src, dst);
    }
    device.SetTarget(target);
    device.SetViewport(viewport);
    device.Blit(src, nullptr);
    RenderTexture::ReleaseTemporary(a);
    RenderTexture::ReleaseTemporary(b);
}

void SceneRenderer::RenderFrame() {
    GraphicsDevice& device = GraphicsDevice::Current();
    if (device.isNull()) return;
    device.BeginFrame();
    g_sceneWidth = Screen::sceneWidth();
    g_sceneHeight = Screen::sceneHeight();
    std::shared_ptr<RenderTexture> scene;
    if (g_sceneWidth != Screen::width() || g_sceneHeight != Screen::height()) {
        scene = RenderTexture::GetTemporary(g_sceneWidth, g_sceneHeight, 24);
        g_scene = scene.get();
    }
    device.SetTarget(g_scene);
    device.SetViewport({0, 0, g_sceneWidth, g_sceneHeight});
    device.Clear(true, true, Color::black());
    for (Camera* cam : Camera::allCameras()) RenderCamera(*cam);
    g_scene = nullptr;
    device.SetTarget(nullptr);
    if (scene) {
        device.SetViewport({0, 0, Screen::width(), Screen::height()});
        device.Clear(false, true, Color::black());
        device.Blit(scene.get(), nullptr);
        RenderTexture::ReleaseTemporary(scene);
    }
}

void SceneRenderer::LastSceneSize(int& width, int& height) {
    width = g_sceneWidth;
    height = g_sceneHeight;
}

}  // namespace engine::render
