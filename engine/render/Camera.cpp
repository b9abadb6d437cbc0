/*
 * Converts points and rays between world, viewport and screen space, and tracks every living
 * camera in one shared list. Conversions between world and screen go through viewport space, where
 * (0, 0) and (1, 1) are corners of pixelRect. View space looks along +Z, and the z of a viewport
 * or screen point is its depth in world units, which is what lets a point be converted back. The
 * constructor and destructor maintain the list; main and allCameras filter it afresh on each call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include "engine/render/RenderTexture.h"
#include "engine/render/SceneRenderer.h"
#include "engine/render/Screen.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
// Created on first use, so a camera built during static initialisation still finds it ready. The
// pointers do not own their cameras.
std::vector<Camera*>& List() {
    static std::vector<Camera*> list;
    return list;
}
}  // namespace

namespace {
// The viewport rect as [x, y, width, height].
FieldInfo RectField() {
    FieldInfo f;
    f.name = "rect";
    f.read = [](Component& c, const Json& j, LoadContext&) {
        float v[4];
        // If four floats cannot be read, the rect keeps the value it had.
        if (detail::ReadFloats(j, v, 4)) static_cast<Camera&>(c).rect = Rect(v[0], v[1], v[2], v[3]);
    };
    f.write = [](const Component& c, SaveContext&) {
        const Rect& r = static_cast<const Camera&>(c).rect;
        return Json::array({r.x, r.y, r.width, r.height});
    };
    return f;
}
}  // namespace

// clang-format off
static ComponentType<Camera> kCameraType("Camera", {
    Field("fieldOfView", &Camera::fieldOfView),
    Field("nearClipPlane", &Camera::nearClipPlane),
    Field("farClipPlane", &Camera::farClipPlane),
    Field("orthographic", &Camera::orthographic),
    Field("orthographicSize", &Camera::orthographicSize),
    Field("clearFlags", &Camera::clearFlags),
    Field("backgroundColor", &Camera::backgroundColor),
    Field("cullingMask", &Camera::cullingMask),
    Field("depth", &Camera::depth),
    RectField(),
});
// clang-format on

Camera::Camera() {
    List().push_back(this);
}

// Takes the camera out so that no dangling pointer stays in the list; the others keep their
// creation order.
Camera::~Camera() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

// Includes disabled cameras. This is the live list, so creating or destroying a camera while
// looping over it invalidates the loop.
const std::vector<Camera*>& Camera::All() {
    return List();
}

int Camera::targetWidth() const {
    return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::targetHeight() const {
    return targetTexture ? targetTexture->height() : Screen::height();
}

// For example, rect (0.5, 0, 1, 1) on an 800 by 600 target is cut at the right edge and gives x =
// 400, width 400, height 600.
Rect Camera::pixelRect() const {
    // The viewport is cut to the target, as the renderer draws it.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    auto w = static_cast<float>(targetWidth()), h = static_cast<float>(targetHeight());
    // The max turns a negative width or height into an empty rect instead of an inverted one.
    return Rect::MinMaxRect(x0 * w, y0 * h, std::max(x0, x1) * w, std::max(y0, y1) * h);
}

int Camera::pixelWidth() const {
    return static_cast<int>(std::lround(pixelRect().width));
}
int Camera::pixelHeight() const {
    return static_cast<int>(std::lround(pixelRect().height));
}

// A positive m_aspect overrides the viewport's shape. An empty viewport gives 1, which avoids a
// division by zero.
float Camera::aspect() const {
    if (m_aspect > 0) return m_aspect;
    Rect r = pixelRect();
    return r.height > 0 && r.width > 0 ? r.width / r.height : 1.0f;
}

// Uses unit scale, so scaling the camera's object does not distort the view.
Matrix4x4 Camera::cameraToWorldMatrix() const {
    const Transform* t = transform();
    if (!t) return Matrix4x4::identity();
    return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::one());
}

Matrix4x4 Camera::worldToCameraMatrix() const {
    return cameraToWorldMatrix().inverse();
}

// orthographicSize is half the view's height: size 5 at aspect 2 spans 10 units to either side and
// 5 up and down.
Matrix4x4 Camera::projectionMatrix() const {
    float a = aspect();
    if (orthographic)
        return Matrix4x4::Ortho(-orthographicSize * a, orthographicSize * a, -orthographicSize,
                                orthographicSize, nearClipPlane, farClipPlane);
    return Matrix4x4::Perspective(fieldOfView, a, nearClipPlane, farClipPlane);
}

// Returns view depth as z instead of clip depth; a negative z means the point is behind the
// camera, so check it before using x and y.
Vector3 Camera::WorldToViewportPoint(const Vector3& p) const {
    Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(p);
    Vector4 clip = projectionMatrix() * Vector4(view, 1.0f);
    // A point level with the camera has w = 0 in perspective; the tiny divisor avoids dividing by
    // zero and throws the point far off screen.
    float w = clip.w != 0 ? clip.w : 1e-20f;
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
    Rect r = pixelRect();
    return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

// A viewport with no width or height gives 0 on that axis.
Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
    Rect r = pixelRect();
    return {r.width != 0 ? (p.x - r.x) / r.width : 0.0f, r.height != 0 ? (p.y - r.y) / r.height : 0.0f, p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& p) const {
    return ViewportToScreenPoint(WorldToViewportPoint(p));
}

// Undoes WorldToViewportPoint without inverting the projection. With a 90 degree field of view and
// aspect 1, (1, 0.5, 10) gives nx = 1, ny = 0 and t = 1, so the view point is (10, 0, 10).
Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
    // The point at view depth p.z on the line through the viewport point.
    float nx = p.x * 2.0f - 1.0f, ny = p.y * 2.0f - 1.0f;
    Vector3 view;
    if (orthographic) {
        view = {nx * orthographicSize * aspect(), ny * orthographicSize, p.z};
    } else {
        float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
        view = {nx * t * aspect() * p.z, ny * t * p.z, p.z};
    }
    return cameraToWorldMatrix().MultiplyPoint3x4(view);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const {
    return ViewportToWorldPoint(ScreenToViewportPoint(p));
}

// The ray starts on the near plane, and p.z is ignored. Orthographic rays are all parallel and
// differ only in origin.
Ray Camera::ViewportPointToRay(const Vector3& p) const {
    Matrix4x4 toWorld = cameraToWorldMatrix();
    float nx = p.x * 2.0f - 1.0f, ny = p.y * 2.0f - 1.0f;
    if (orthographic) {
        Vector3 origin{nx * orthographicSize * aspect(), ny * orthographicSize, nearClipPlane};
        return Ray(toWorld.MultiplyPoint3x4(origin), toWorld.MultiplyVector(Vector3::forward()));
    }
    float t = std::tan(fieldOfView * Mathf::Deg2Rad * 0.5f);
    Vector3 dir{nx * t * aspect(), ny * t, 1.0f};
    // dir has z = 1, so multiplying it by nearClipPlane lands exactly on the near plane; a
    // normalised dir would fall short away from the centre.
    return Ray(toWorld.MultiplyPoint3x4(dir * nearClipPlane), toWorld.MultiplyVector(dir));
}

Ray Camera::ScreenPointToRay(const Vector3& p) const {
    return ViewportPointToRay(ScreenToViewportPoint(p));
}

void Camera::Render() {
    render::SceneRenderer::RenderCamera(*this);
}

// When several active cameras carry the tag, the one created first wins; with none the result is
// null.
Camera* Camera::main() {
    for (Camera* c : List())
        if (c->isActiveAndEnabled() && c->gameObject()->CompareTag("MainCamera")) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    for (Camera* c : List())
        if (c->isActiveAndEnabled()) out.push_back(c);
    // The stable sort keeps cameras of equal depth in creation order.
    std::stable_sort(out.begin(), out.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return out;
}

}  // namespace engine
