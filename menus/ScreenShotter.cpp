/*
 * Builds a full-parent image in Awake, keeps it transparent, and fills it once with a blurred
 * capture of the screen. The first LateUpdate starts the Capture coroutine, which ends by giving
 * the picture to the image under goBlur. ChangeParent can move the image in between.
 */
#include "menus/ScreenShotter.h"

#include <fmt/format.h>

#include <algorithm>

#include "core/Main.h"
#include "core/TextureExtensions.h"
#include "engine/render/Screen.h"
#include "engine/render/Screenshot.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/RectTransform.h"

ScreenShotter* ScreenShotter::cs = nullptr;

static engine::ComponentType<ScreenShotter> kScreenShotterType("ScreenShotter");

void ScreenShotter::Awake() {
    cs = this;
    auto* go = GameObject::Create(fmt::format("blur_{}", GetInstanceID()));
    go->AddComponent<engine::RectTransform>();
    goBlur = go;
    ChangeParent(Main::goCanvasPreview ? Main::goCanvasPreview->transform() : nullptr);
}

// Call this before the capture has finished. It makes the image transparent again, and `done`
// prevents a second capture from bringing the picture back.
void ScreenShotter::ChangeParent(Transform* tr) {
    GameObject* go = goBlur.get();
    if (!go) return;
    go->transform()->SetParent(tr, false);
    auto* image = go->GetComponent<engine::RawImage>();
    if (!image) image = go->AddComponent<engine::RawImage>();
    if (auto* rt = go->GetComponent<engine::RectTransform>()) {
        // Anchors at the parent's corners with zero offsets make the image follow the parent's
        // size.
        rt->anchoredPosition = Vector2(0, 0);
        rt->anchorMin = Vector2(0, 0);
        rt->anchorMax = Vector2(1, 1);
        rt->SetOffsetMin(Vector2(0, 0));
        rt->SetOffsetMax(Vector2(0, 0));
        rt->SetLocalScale(Vector3(1, 1, 1));
    }
    image->color = Color(0, 0, 0, 0);  // nothing shows until the picture is ready
}

void ScreenShotter::LateUpdate() {
    if (done) return;
    // Set before the coroutine starts, so later frames cannot start another.
    done = true;
    StartCoroutine(Capture(), "Capture");
}

Routine ScreenShotter::Capture() {
    co_await WaitEndOfFrame();
    auto shot = engine::Screenshot::CaptureScreen();
    // Without a renderer there is no picture: the backdrop is the blur of a black screen.
    if (!shot)
        shot = engine::Texture2D::Create(std::max(1, engine::Screen::width()),
                                         std::max(1, engine::Screen::height()), engine::TextureFormat::RGB24,
                                         false);
    auto small = TextureExtensions::ScaleToResolution(*shot, 64, 32, engine::TextureFormat::RGB24);
    shot.reset();  // the full-size capture goes at once
    tex = TextureExtensions::Blur(*small, 4);
    // The backdrop may have been destroyed while the coroutine waited.
    GameObject* go = goBlur.get();
    if (!go) co_return;
    if (auto* image = go->GetComponent<engine::RawImage>()) {
        image->texture = tex;
        image->color = Color::white();
    }
}

void ScreenShotter::OnDestroy() {
    if (cs == this) cs = nullptr;
}
