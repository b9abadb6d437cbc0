/*
 * Turns a list of points into a ribbon that faces the camera. CollectDraws brings the points into
 * world space, measures the length along them, sets two vertices at each point and joins
 * neighbouring pairs with two triangles. The result depends on where the camera stands, so it is
 * built afresh at each call. The bounds choose the points' space in the same way, and the two must
 * stay in step.
 */
#include "engine/render/LineRenderer.h"

#include <algorithm>

#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/Transform.h"

namespace engine {

// clang-format off
static ComponentType<LineRenderer> kLineRendererType(
    "LineRenderer", {
    Field("positions", &LineRenderer::positions),
    Field("startWidth", &LineRenderer::startWidth),
    Field("endWidth", &LineRenderer::endWidth),
    Field("startColor", &LineRenderer::startColor),
    Field("endColor", &LineRenderer::endColor),
    Field("useWorldSpace", &LineRenderer::useWorldSpace),
    Field("materials", &LineRenderer::sharedMaterials),
    Field("shadowCastingMode", &LineRenderer::shadowCastingMode),
    Field("receiveShadows", &LineRenderer::receiveShadows),
});
// clang-format on

LineRenderer::LineRenderer() = default;
LineRenderer::~LineRenderer() = default;

// A negative count empties the list, and 70000 gives 65536 points.
void LineRenderer::SetPositionCount(int count) {
    positions.resize(static_cast<size_t>(std::clamp(count, 0, kMaxPositions)), Vector3::zero());
}

void LineRenderer::SetPosition(int index, const Vector3& p) {
    if (index >= 0 && index < positionCount()) positions[static_cast<size_t>(index)] = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    return index >= 0 && index < positionCount() ? positions[static_cast<size_t>(index)] : Vector3::zero();
}

void LineRenderer::SetPositions(const std::vector<Vector3>& points) {
    positions.assign(points.begin(), points.begin() + std::min<size_t>(points.size(), kMaxPositions));
}

Bounds LineRenderer::bounds() const {
    if (positions.empty()) return Bounds(transform()->position(), Vector3::zero());
    Matrix4x4 m = useWorldSpace ? Matrix4x4::identity() : transform()->localToWorldMatrix();
    // Starts from the first point, as an empty box at the origin would stretch the result to
    // include the origin.
    Bounds b(m.MultiplyPoint3x4(positions[0]), Vector3::zero());
    for (auto& p : positions) b.Encapsulate(m.MultiplyPoint3x4(p));
    // The strip reaches sideways past its points, so the box grows by the larger width.
    b.Expand(std::max(startWidth, endWidth));
    return b;
}

void LineRenderer::CollectDraws(const Camera& camera, std::vector<render::DrawItem>& out) {
    const Material* mat = sharedMaterials.empty() ? nullptr : sharedMaterials.front().get();
    // The list is a public field and can be filled past the setters' cap, so the cap is applied
    // again here.
    size_t n = std::min<size_t>(positions.size(), kMaxPositions);
    // At least two points are needed for a direction, and the division by n - 1 below relies on
    // it.
    if (!mat || !mat->shader() || n < 2) return;
    Matrix4x4 m = useWorldSpace ? Matrix4x4::identity() : transform()->localToWorldMatrix();
    std::vector<Vector3> pts(n);
    for (size_t i = 0; i < n; ++i) pts[i] = m.MultiplyPoint3x4(positions[i]);

    // Running length up to each point, so width and colour follow distance and not the index:
    // points at 0, 1 and 4 on an axis get t = 0, 0.25 and 1.
    std::vector<float> along(n, 0.0f);
    for (size_t i = 1; i < n; ++i) along[i] = along[i - 1] + Vector3::Distance(pts[i - 1], pts[i]);
    float total = along.back();

    Vector3 eye = camera.transform()->position();
    Vector3 camForward = camera.transform()->forward();
    std::vector<Vector3> v;
    std::vector<Color> c;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    v.reserve(n * 2);
    for (size_t i = 0; i < n; ++i) {
        // Direction along the line at this point (both neighbours where there are two).
        Vector3 dir = pts[std::min(i + 1, n - 1)] - pts[i > 0 ? i - 1 : 0];
        // Orthographic view rays are parallel, so one direction serves the whole line; in
        // perspective it differs from point to point.
        Vector3 toEye = camera.orthographic ? -camForward : eye - pts[i];
        // Sideways, facing the camera: the strip's triangles are then wound towards it.
        Vector3 side = Vector3::Cross(dir, toEye);
        // The cross product vanishes where the line runs straight at the eye or the neighbours
        // coincide. There is no sideways direction to normalise then, and the strip narrows to
        // nothing at that point.
        side = side.sqrMagnitude() > 1e-12f ? side.normalized() : Vector3::zero();
        // When the points all coincide the length is 0, and the index spreads t from 0 to 1
        // instead of dividing by zero.
        float t = total > 0 ? along[i] / total : static_cast<float>(i) / static_cast<float>(n - 1);
        float half = Mathf::Lerp(startWidth, endWidth, t) * 0.5f;
        Color col = Color::Lerp(startColor, endColor, t);
        v.push_back(pts[i] - side * half);
        v.push_back(pts[i] + side * half);
        c.insert(c.end(), {col, col});
        uv.insert(uv.end(), {Vector2(t, 0), Vector2(t, 1)});
        // Point i owns vertices 2i and 2i + 1. For i = 1, b is 0 and the triangles are 0, 1, 3 and
        // 0, 3, 2; changing this order flips the side they face.
        if (i > 0) {
            int b = static_cast<int>(2 * (i - 1));
            tris.insert(tris.end(), {b, b + 1, b + 3, b, b + 3, b + 2});
        }
    }
    render::AddCameraGeometry(m_mesh, "line", std::move(v), std::move(c), std::move(uv), std::move(tris), mat,
                              out);
}

}  // namespace engine
