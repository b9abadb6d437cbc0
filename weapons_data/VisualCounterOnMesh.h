// The six-digit kill counter drawn on a weapon model: six digit quads of the counter's mesh get the
// texture coordinates of one digit each from a row of ten digits in the counter's texture. The
// counter rewrites a mesh of its own, so the shared model stays as it is.
#pragma once

#include <array>
#include <memory>

#include "core/EngineNames.h"
#include "engine/math/Vector2.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

class VisualCounterOnMesh : public Component {
public:
    struct QuadConfig {
        std::array<int, 4> Vertices;  // bottom-left, top-left, top-right, bottom-right
    };
    struct UVPreset {
        Vector2 LeftBottom, RightTop;
    };
    // Quad 0 shows the most significant digit, quad 5 the units.
    static const std::array<QuadConfig, 6> _quadConfigs;
    // One per digit 0..9.
    static const std::array<UVPreset, 10> _uvPresets;
    // The highest vertex index a quad uses; shorter meshes cannot show the counter.
    static constexpr int kNeededVertices = 72;

    Ref<engine::MeshFilter> _filter;
    std::shared_ptr<engine::Mesh> _mesh;
    // A mesh too short for the quads is reported once per bound mesh, not on every update.
    bool shortReported = false;

    void Awake() override;
    // Takes `filter`'s mesh as a copy of its own and draws that copy.
    void Bind(engine::MeshFilter* filter);
    // Shows 0..999999 right-aligned with leading zeros; other values change nothing.
    void SetNum(int value);
    void ChangeMeshTriangleUV(const QuadConfig& quadConfig, const UVPreset& uvPreset);
};
