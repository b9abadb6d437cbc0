// Rendering end to end, off-screen (EGL) and through the window back end (SDL2; on a machine
// without a display SDL's own off-screen driver stands in): a scene with a lit vertex-coloured
// cube, a textured quad and a line under linear fog, a second camera in a corner showing the sky,
// an object hidden by the culling mask. Pixel probes find each where the camera maths says; the pictures are
// written to render_scene_headless.png and render_scene_window.png in build/<preset>/pictures for a person to
// look at.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/ImageEffects.h"
#include "engine/render/Light.h"
#include "engine/render/LineRenderer.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTexture.h"
#include "engine/render/Screenshot.h"
#include "engine/render/Texture2D.h"
#include "engine/render/Window.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/Pictures.h"
#include "tests/support/Pixels.h"

using namespace engine;

namespace {

class RenderScreenshotTest : public testsupport::EngineFixture, public testing::WithParamInterface<bool> {
protected:
    bool windowed() const { return GetParam(); }
    void SetUp() override {
        EngineFixture::SetUp();
        options.headless = !windowed();
        options.noRender = false;
        options.width = 320;
        options.height = 240;
        StartEngine();
        if (render::GraphicsDevice::Current().isNull())
            GTEST_SKIP() << "no OpenGL on this machine (neither a window nor EGL surfaceless on Mesa)";
        if (windowed() && !render::Window::isOpen()) GTEST_SKIP() << "SDL cannot open a window here";
    }

    static testing::AssertionResult Near(const Color& got, const Color& want, float tol = 0.04f) {
        if (std::abs(got.r - want.r) <= tol && std::abs(got.g - want.g) <= tol &&
            std::abs(got.b - want.b) <= tol)
            return testing::AssertionSuccess();
        return testing::AssertionFailure()
               << "got (" << got.r << ", " << got.g << ", " << got.b << "), want (" << want.r << ", "
               << want.g << ", " << want.b << ")";
    }
};

GameObject* MakeMeshObject(const char* name, std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> mat) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<MeshFilter>()->SetMesh(std::move(mesh));
    go->AddComponent<MeshRenderer>()->SetSharedMaterial(std::move(mat));
    return go;
}

// A unit cube whose faces carry one vertex colour each: front (-Z) red, top green, the rest blue.
std::shared_ptr<Mesh> ColouredCube() {
    auto m = Mesh::CreatePrimitive(PrimitiveType::Cube);
    std::vector<Color> colors;
    for (const Vector3& n : m->normals())
        colors.push_back(n == Vector3::back() ? Color::red()
                         : n == Vector3::up() ? Color::green()
                                              : Color::blue());
    m->SetColors(colors);
    return m;
}

TEST_P(RenderScreenshotTest, SceneUnderFogIsDrawnWhereTheCameraMathsPutsIt) {
    const Color fogColor(0.5f, 0.5f, 0.5f, 1.0f);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::Linear;
    RenderSettings::fogColor = fogColor;
    RenderSettings::fogStartDistance = 5;
    RenderSettings::fogEndDistance = 30;
    RenderSettings::ambientMode = AmbientMode::Flat;
    RenderSettings::SetAmbientLight(Color(0.2f, 0.2f, 0.2f, 1));

    GameObject* camGo = GameObject::Create("MainCamera");
    camGo->tag = "MainCamera";
    camGo->transform()->SetPosition({0, 4, -10});
    camGo->transform()->LookAt({0, 0, 0});
    auto* cam = camGo->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color(0, 0, 0.3f, 1);
    cam->cullingMask = ~(1 << 8);

    // A light shining straight down +Z: full on the cube's front, nothing on its top.
    GameObject* sun = GameObject::Create("Sun");
    auto* light = sun->AddComponent<Light>();
    light->intensity = 0.5f;

    auto lit = Material::Load("materials/vertexcolorlit");
    ASSERT_TRUE(lit);
    MakeMeshObject("cube", ColouredCube(), lit)->transform()->SetPosition({-2, 0.5f, 0});

    // 2 x 2 point-filtered texture: bottom row white, magenta; top row cyan, yellow.
    auto tex = Texture2D::Create(2, 2, TextureFormat::RGBA32, false);
    tex->SetFilterMode(FilterMode::Point);
    tex->SetPixels({Color::white(), Color::magenta(), Color::cyan(), Color(1, 1, 0, 1)});
    tex->Apply();
    auto texMat = Material::Create("Unlit/Texture");
    texMat->SetMainTexture(tex);
    GameObject* quad = MakeMeshObject("quad", Mesh::Load("Quad"), texMat);
    quad->transform()->SetPosition({2, 0.5f, 0});
    quad->transform()->SetLocalScale({2, 2, 1});

    // On layer 8, which the camera does not draw: it would hide the quad.
    GameObject* hidden = MakeMeshObject("hidden", Mesh::Load("Cube"), Material::Create("Unlit/Color"));
    hidden->layer = 8;
    hidden->transform()->SetPosition({2, 0.5f, -1});
    hidden->transform()->SetLocalScale({3, 3, 0.5f});

    GameObject* lineGo = GameObject::Create("line");
    auto* line = lineGo->AddComponent<LineRenderer>();
    line->SetPositions({{-3, 0, -2}, {3, 0, -2}});
    line->SetWidth(0.3f, 0.3f);
    line->SetColors(Color(1, 0.5f, 0, 1), Color(1, 0.5f, 0, 1));
    line->SetSharedMaterial(Material::Load("materials/vertex_color"));

    // A second camera drawn later (higher depth) into the upper right corner, showing only the
    // sky (one colour all round).
    auto sky = Material::Create("Skybox/Gradient");
    for (const char* p : {"_SkyColor", "_HorizonColor", "_GroundColor"}) sky->SetColor(p, Color::magenta());
    RenderSettings::skybox = sky;
    GameObject* cornerGo = GameObject::Create("corner");
    auto* corner = cornerGo->AddComponent<Camera>();
    corner->depth = 1;
    corner->rect = Rect(0.75f, 0.75f, 0.25f, 0.25f);
    corner->clearFlags = CameraClearFlags::Skybox;
    corner->backgroundColor = Color::black();
    corner->cullingMask = 0;

    Step(2);
    auto shot = Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    testsupport::WritePicture(*shot, windowed() ? "render_scene_window.png" : "render_scene_headless.png");

    auto fogged = [&](const Vector3& world, const Color& c) {
        float z = cam->worldToCameraMatrix().MultiplyPoint3x4(world).z;
        float f = Mathf::Clamp01((30 - z) / (30 - 5));
        return Color::Lerp(fogColor, c, f);
    };
    auto probe = [&](const Vector3& world) { return testsupport::PixelOf(*shot, *cam, world); };
    struct Case {
        const char* what;
        Vector3 world;
        Color colour;  // before fog
    };
    const Case cases[] = {
        {"cube front: red x (ambient 0.2 + light 0.5)", {-2, 0.5f, -0.5f}, Color(0.7f, 0, 0, 1)},
        {"cube top: green x ambient", {-2, 1.0f, 0}, Color(0, 0.2f, 0, 1)},
        {"quad lower left texel", {1.5f, 0, 0}, Color::white()},
        {"quad lower right texel", {2.5f, 0, 0}, Color::magenta()},
        {"quad upper left texel", {1.5f, 1, 0}, Color::cyan()},
        {"quad upper right texel", {2.5f, 1, 0}, Color(1, 1, 0, 1)},
        {"line", {0, 0, -2}, Color(1, 0.5f, 0, 1)},
    };
    for (const auto& c : cases) EXPECT_TRUE(Near(probe(c.world), fogged(c.world, c.colour))) << c.what;

    EXPECT_TRUE(Near(shot->GetPixel(5, 5), Color(0, 0, 0.3f, 1))) << "background, not fogged";
    EXPECT_TRUE(Near(shot->GetPixel(315, 235), Color::magenta())) << "corner camera's sky";
    EXPECT_TRUE(Near(shot->GetPixel(235, 175), Color(0, 0, 0.3f, 1))) << "just outside the corner camera";
}

TEST_P(RenderScreenshotTest, RenderTextureReadBackAndEffects) {
    // A camera into a texture, with the colour correction turning its red background grey.
    auto rt = RenderTexture::Create(16, 8);
    GameObject* camGo = GameObject::Create("rtcam");
    auto* cam = camGo->AddComponent<Camera>();
    cam->targetTexture = rt;
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::red();
    auto* cc = camGo->AddComponent<ColorCorrectionEffect>();
    cc->saturation = 0;
    Step(1);

    auto read = Texture2D::Create(16, 8, TextureFormat::RGB24, false);
    RenderTexture::SetActive(rt.get());
    read->ReadPixels(Rect(0, 0, 16, 8), 0, 0);
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Near(read->GetPixel(3, 3), Color(0.299f, 0.299f, 0.299f, 1)));
    cc->SetEnabled(false);
    Step(1);
    RenderTexture::SetActive(rt.get());
    read->ReadPixels(Rect(0, 0, 16, 8), 0, 0);
    RenderTexture::SetActive(nullptr);
    EXPECT_TRUE(Near(read->GetPixel(3, 3), Color::red())) << "effect switched off";

    // One box-blur pass spreads a lone white texel over its 3 x 3 neighbourhood.
    auto src = Texture2D::Create(5, 5, TextureFormat::RGBA32, false);
    src->SetFilterMode(FilterMode::Point);
    src->SetWrapMode(TextureWrapMode::Clamp);
    std::vector<Color> px(25, Color::black());
    px[12] = Color::white();
    src->SetPixels(px);
    src->Apply(false);
    auto blurred = RenderTexture::Create(5, 5, 0);
    auto blur = Material::Create("Hidden/BoxBlur");
    blur->SetFloat("_BlurSize", 1);
    Graphics::Blit(src.get(), blurred.get(), blur.get());
    auto out = Texture2D::Create(5, 5, TextureFormat::RGB24, false);
    RenderTexture::SetActive(blurred.get());
    out->ReadPixels(Rect(0, 0, 5, 5), 0, 0);
    RenderTexture::SetActive(nullptr);
    const float ninth = 1.0f / 9.0f;
    EXPECT_TRUE(Near(out->GetPixel(2, 2), Color(ninth, ninth, ninth, 1), 0.01f));
    EXPECT_TRUE(Near(out->GetPixel(1, 3), Color(ninth, ninth, ninth, 1), 0.01f));
    EXPECT_TRUE(Near(out->GetPixel(0, 0), Color::black(), 0.01f));
}

INSTANTIATE_TEST_SUITE_P(BackEnds, RenderScreenshotTest, testing::Values(false, true),
                         [](const testing::TestParamInfo<bool>& p) {
                             return p.param ? "Window" : "Headless";
                         });

}  // namespace
