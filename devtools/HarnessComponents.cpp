/*
 * Registers the harness components by name and gives them their behaviour, each independent of the
 * others. Some do their work once in Start, while Controller and ToggleObjectEnable poll the input
 * every frame. Where an animator, texture or object is missing, the work on it is skipped.
 */
#include "devtools/HarnessComponents.h"

#include <fmt/format.h>

#include <chrono>
#include <vector>

#include "engine/input/Input.h"
#include "engine/io/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "world/VoxelPalette.h"

static engine::ComponentType<Controller> kControllerType("Controller");
// `tex` is not a registered field, so it must be assigned from code before Start, or no timing is
// logged.
static engine::ComponentType<TextureVsArrayTestSpeed> kTextureVsArrayTestSpeedType("TextureVsArrayTestSpeed");
static engine::ComponentType<ToggleObjectEnable> kToggleObjectEnableType(
    "ToggleObjectEnable", {
                              engine::Field("_go", &ToggleObjectEnable::_go),
                              engine::Field("_enabled", &ToggleObjectEnable::_enabled),
                          });
static engine::ComponentType<VCamTargetAssigner> kVCamTargetAssignerType(
    "VCamTargetAssigner", {engine::Field("target", &VCamTargetAssigner::target)});
static engine::ComponentType<RGBtoIntTest> kRGBtoIntTestType("RGBtoIntTest");
static engine::ComponentType<BackgroundTasks> kBackgroundTasksType("BackgroundTasks");
static engine::ComponentType<BaseBot> kBaseBotType("BaseBot");

void Controller::Start() {
    animator = gameObject()->GetComponentInChildren<engine::Animator>();
}

void Controller::Update() {
    if (!animator) return;
    // The axes are crossed: "x" follows the vertical axis and "y" the horizontal one. The pointer
    // height goes in unscaled.
    animator->SetFloat("x", engine::Input::GetAxis("Vertical"));
    animator->SetFloat("y", engine::Input::GetAxis("Horizontal"));
    animator->SetFloat("look_vert", engine::Input::mousePosition().y);
}

void TextureVsArrayTestSpeed::Start() {
    if (!tex) return;
    using Clock = std::chrono::steady_clock;
    const int w = tex->width(), h = tex->height();
    const auto ms = [](Clock::time_point from) {
        // The cast truncates to whole milliseconds, so 1.9 ms is logged as 1 and a small texture
        // may show 0.
        return std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - from).count();
    };
    float sink = 0;
    auto start = Clock::now();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) sink += tex->GetPixel(x, y).a;
    engine::Debug::Log(fmt::format("Tex {0},{1} read MS: {2}", w, h, ms(start)));
    const std::vector<engine::Color> pixels = tex->GetPixels();
    // The clock restarts after GetPixels, so the cost of making the copy is not part of the array
    // time.
    start = Clock::now();
    for (const auto& c : pixels) sink += c.a;
    engine::Debug::Log(fmt::format("Array {0},{1} read MS: {2}", w, h, ms(start)));
    (void)sink;
}

void ToggleObjectEnable::Update() {
    if (!engine::Input::GetKeyDown(engine::KeyCode::H)) return;
    // The flag flips even without an object and is not applied at start: from the default true,
    // the first press hides the object.
    _enabled = !_enabled;
    if (_go) _go->SetActive(_enabled);
}

void VCamTargetAssigner::Start() {
    (void)static_cast<bool>(target);
}

void RGBtoIntTest::Start() {
    VoxelPalette::Init(true);
}
