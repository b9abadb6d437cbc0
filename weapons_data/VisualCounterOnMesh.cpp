#include "weapons_data/VisualCounterOnMesh.h"

#include "core/Log.h"

const std::array<VisualCounterOnMesh::QuadConfig, 6> VisualCounterOnMesh::_quadConfigs{{{{49, 50, 51, 48}},
                                                                                        {{53, 54, 55, 52}},
                                                                                        {{57, 58, 59, 56}},
                                                                                        {{61, 62, 63, 60}},
                                                                                        {{65, 66, 67, 64}},
                                                                                        {{69, 70, 71, 68}}}};

namespace {

std::array<VisualCounterOnMesh::UVPreset, 10> MakePresets() {
    std::array<VisualCounterOnMesh::UVPreset, 10> p{};
    for (int d = 0; d < 10; ++d) {
        p[static_cast<size_t>(d)] = {{0.048f + 0.078f * static_cast<float>(d), 0.74f},
                                     {0.11f + 0.078f * static_cast<float>(d), 0.87f}};
    }
    return p;
}

}  // namespace

const std::array<VisualCounterOnMesh::UVPreset, 10> VisualCounterOnMesh::_uvPresets = MakePresets();

static engine::ComponentType<VisualCounterOnMesh> kVisualCounterOnMeshType(
    "VisualCounterOnMesh", {engine::Field("_filter", &VisualCounterOnMesh::_filter)});

void VisualCounterOnMesh::Awake() {
    if (_filter) Bind(_filter);
}

void VisualCounterOnMesh::Bind(engine::MeshFilter* filter) {
    _filter = filter;
    _mesh = nullptr;
    shortReported = false;
    if (!filter || !filter->sharedMesh) return;
    const auto& src = *filter->sharedMesh;
    auto copy = engine::Mesh::Create();
    copy->SetVertices(src.vertices());
    copy->SetNormals(src.normals());
    copy->SetColors(src.colors());
    copy->SetUV(src.uv());
    copy->SetUV2(src.uv2());
    copy->SetTangents(src.tangents());
    copy->SetSubMeshCount(src.subMeshCount());
    for (int s = 0; s < src.subMeshCount(); ++s) copy->SetTriangles(src.GetTriangles(s), s);
    copy->RecalculateBounds();
    filter->SetMesh(copy);
    _mesh = std::move(copy);
}

void VisualCounterOnMesh::SetNum(int value) {
    if (value < 0 || value > 999999 || !_mesh) return;
    if (_mesh->vertexCount() < kNeededVertices || static_cast<int>(_mesh->uv().size()) < kNeededVertices) {
        if (!shortReported) Log::Add("kill counter mesh too short");
        shortReported = true;
        return;
    }
    for (int q = 5; q >= 0; --q) {
        ChangeMeshTriangleUV(_quadConfigs[static_cast<size_t>(q)],
                             _uvPresets[static_cast<size_t>(value % 10)]);
        if (value >= 1) value /= 10;
    }
}

void VisualCounterOnMesh::ChangeMeshTriangleUV(const QuadConfig& quadConfig, const UVPreset& uvPreset) {
    if (!_mesh) return;
    auto uv = _mesh->uv();
    for (int v : quadConfig.Vertices)
        if (v < 0 || static_cast<size_t>(v) >= uv.size()) return;
    const Vector2 lb = uvPreset.LeftBottom, rt = uvPreset.RightTop;
    uv[static_cast<size_t>(quadConfig.Vertices[0])] = {lb.x, lb.y};
    uv[static_cast<size_t>(quadConfig.Vertices[1])] = {lb.x, rt.y};
    uv[static_cast<size_t>(quadConfig.Vertices[2])] = {rt.x, rt.y};
    uv[static_cast<size_t>(quadConfig.Vertices[3])] = {rt.x, lb.y};
    _mesh->SetUV(std::move(uv));
}
