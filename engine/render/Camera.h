// A camera component: how the world is seen from its object (perspective with a vertical field of
// view, or orthographic with a half height), what it clears to, which layers it draws, where on the
// screen (normalised viewport rect, origin lower left) or into which render texture it draws, and
// in what order (lower depth first). Enabled cameras on active objects render every frame; a
// disabled one renders only when asked (Render).
//
// Screen points are pixels with the origin at the lower left of the screen (or target texture),
// z the distance in front of the camera along its forward axis; viewport points are the same in
// 0..1 of the camera's own rect. View space is the engine's left-handed space seen from the
// camera: +X right, +Y up, +Z forward.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Math.h"
#include "engine/scene/Component.h"

namespace engine {

class RenderTexture;

enum class CameraClearFlags { Skybox = 1, SolidColor = 2, Depth = 3, Nothing = 4 };

class Camera : public Component {
public:
    Camera();
    ~Camera() override;

    float fieldOfView = 60.0f;  // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    bool orthographic = false;
    float orthographicSize = 5.0f;  // half the view height in world units
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 0.0f};
    int cullingMask = -1;  // bit n: layer n is drawn
    float depth = 0.0f;
    Rect rect{0, 0, 1, 1};
    // None: the screen.
    std::shared_ptr<RenderTexture> targetTexture;
    // Accepted and ignored (no HDR, no multi-sampling).
    bool allowHDR = false;
    bool allowMSAA = false;

    // Width over height of the pixel rect, unless set.
    float aspect() const;
    void SetAspect(float a) { m_aspect = a > 0 ? a : m_aspect; }
    void ResetAspect() { m_aspect = 0; }

    // The camera's area in pixels of its target.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    // Size of what it draws into: the target texture, or the screen.
    int targetWidth() const;
    int targetHeight() const;

    Matrix4x4 worldToCameraMatrix() const;
    Matrix4x4 cameraToWorldMatrix() const;
    Matrix4x4 projectionMatrix() const;

    Vector3 WorldToScreenPoint(const Vector3& p) const;
    Vector3 WorldToViewportPoint(const Vector3& p) const;
    Vector3 ScreenToWorldPoint(const Vector3& p) const;
    Vector3 ViewportToWorldPoint(const Vector3& p) const;
    Vector3 ScreenToViewportPoint(const Vector3& p) const;
    Vector3 ViewportToScreenPoint(const Vector3& p) const;
    // From the near plane through the point, in world space.
    Ray ScreenPointToRay(const Vector3& p) const;
    Ray ViewportPointToRay(const Vector3& p) const;

    // Renders this camera now (whether or not it is enabled).
    void Render();

    // The first enabled camera on an active object tagged "MainCamera".
    static Camera* main();
    // Enabled cameras on active objects, in depth order.
    static std::vector<Camera*> allCameras();
    static int allCamerasCount() { return static_cast<int>(allCameras().size()); }
    // Every camera component in creation order, whatever its state.
    static const std::vector<Camera*>& All();

private:
    float m_aspect = 0;  // 0: from the pixel rect
};

}  // namespace engine
