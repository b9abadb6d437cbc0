// A line through a list of points, drawn as a strip facing the camera with its first material.
// The width goes from startWidth to endWidth and the colour from startColor to endColor along the
// line's length; points are in world space unless useWorldSpace is off (then in the object's space).
#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.h"
#include "engine/render/Renderer.h"

namespace engine {

class Mesh;

class LineRenderer : public Renderer {
public:
    LineRenderer();
    ~LineRenderer() override;

    std::vector<Vector3> positions;
    float startWidth = 1.0f;
    float endWidth = 1.0f;
    Color startColor = Color::white();
    Color endColor = Color::white();
    bool useWorldSpace = true;

    int positionCount() const { return static_cast<int>(positions.size()); }
    // Grows with points at the origin or drops points from the end (capped at kMaxPositions).
    void SetPositionCount(int count);
    // Indices outside the list are ignored (and read as the origin).
    void SetPosition(int index, const Vector3& p);
    Vector3 GetPosition(int index) const;
    void SetPositions(const std::vector<Vector3>& points);
    void SetWidth(float start, float end) {
        startWidth = start;
        endWidth = end;
    }
    void SetColors(const Color& start, const Color& end) {
        startColor = start;
        endColor = end;
    }

    static constexpr int kMaxPositions = 65536;

    Bounds bounds() const override;
    void CollectDraws(const Camera& camera, std::vector<render::DrawItem>& out) override;

private:
    std::shared_ptr<Mesh> m_mesh;  // rebuilt for each camera that draws it
};

}  // namespace engine
