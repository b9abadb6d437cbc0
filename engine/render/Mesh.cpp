/*
 * Builds, edits and measures meshes in CPU memory. The setters replace a whole stream, discard any
 * packed form of it and call Touch, so that readers comparing version() or partVersion() notice.
 * Vertices come first: SetTriangles checks indices against the current vertex count, and the
 * bounds follow from the positions. A change of bounds is also pushed to the renderers in the
 * watcher list, which then drop their world boxes. Load hands out shared meshes, while Create and
 * CreatePrimitive make a new one for each call.
 */
#include "engine/render/Mesh.h"

#include <cmath>

#include "engine/io/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/render/MeshFile.h"
#include "engine/render/MeshRenderer.h"

namespace engine {

std::shared_ptr<Mesh> Mesh::Create() {
    return std::make_shared<Mesh>();
}

std::shared_ptr<Mesh> Mesh::CreatePrimitive(PrimitiveType type) {
    auto m = Create();
    std::vector<Vector3> v, n;
    std::vector<Vector2> uv;
    std::vector<int> tris;
    // One face, wound clockwise as seen from the side it faces; `right` and `up` are the face's
    // axes as a viewer in front of it sees them, so uv (0, 0) is its lower left corner.
    auto face = [&](Vector3 normal, Vector3 right, Vector3 up) {
        int base = static_cast<int>(v.size());
        Vector3 c = normal * 0.5f;
        Vector3 r = right * 0.5f, u = up * 0.5f;
        v.insert(v.end(), {c - r - u, c - r + u, c + r + u, c + r - u});
        n.insert(n.end(), 4, normal);
        uv.insert(uv.end(), {Vector2(0, 0), Vector2(0, 1), Vector2(1, 1), Vector2(1, 0)});
        tris.insert(tris.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    };
    if (type == PrimitiveType::Cube) {
        m->name = "Cube";
        // right = normal x up (with up perpendicular to the normal) keeps the winding clockwise.
        const Vector3 normals[6] = {Vector3::forward(), Vector3::back(), Vector3::right(),
                                    Vector3::left(),    Vector3::up(),   Vector3::down()};
        for (const Vector3& nm : normals) {
            // The top and bottom faces take forward as up, since a normal parallel to up would
            // give a zero cross product. For normal (0, 0, -1) and up (0, 1, 0) the product is (1,
            // 0, 0), the right axis the quad passes by hand.
            Vector3 up = (nm == Vector3::up() || nm == Vector3::down()) ? Vector3::forward() : Vector3::up();
            face(nm, Vector3::Cross(nm, up), up);
        }
    } else if (type == PrimitiveType::Sphere) {
        // A unit-diameter sphere of 24 segments by 16 rings, its seam along -z.
        m->name = "Sphere";
        constexpr int kSegments = 24, kRings = 16;
        for (int r = 0; r <= kRings; ++r) {
            const float polar = Mathf::PI * static_cast<float>(r) / kRings;
            // Segment 24 repeats the positions of segment 0 because the seam needs both u = 0 and
            // u = 1, so a ring has 25 vertices and the sphere 17 * 25 = 425.
            for (int s = 0; s <= kSegments; ++s) {
                const float azimuth = 2.0f * Mathf::PI * static_cast<float>(s) / kSegments;
                const Vector3 nm(std::sin(polar) * std::sin(azimuth), std::cos(polar),
                                 -std::sin(polar) * std::cos(azimuth));
                v.push_back(nm * 0.5f);
                n.push_back(nm);
                uv.emplace_back(static_cast<float>(s) / kSegments, 1.0f - static_cast<float>(r) / kRings);
            }
        }
        for (int r = 0; r < kRings; ++r)
            for (int s = 0; s < kSegments; ++s) {
                // b is the vertex one ring below a: for r = 1, s = 2 they are 27 and 52, giving
                // (27, 28, 52) and (28, 53, 52). At the poles one triangle of each pair shrinks to
                // practically no area, as a whole ring lies in one point there.
                const int a = r * (kSegments + 1) + s, b = a + kSegments + 1;
                tris.insert(tris.end(), {a, a + 1, b, a + 1, b + 1, b});
            }
    } else {
        m->name = "Quad";
        face(Vector3::back(), Vector3::right(), Vector3::up());
        for (auto& p : v) p.z = 0;  // the quad lies in the plane z = 0
    }
    // Must come before SetTriangles, which would otherwise see a vertex count of 0 and drop every
    // triangle; the colours take their number from it too.
    m->SetVertices(std::move(v));
    m->SetNormals(std::move(n));
    m->SetUV(std::move(uv));
    m->SetColors(std::vector<Color>(m->vertices().size(), Color::white()));
    m->SetTriangles(std::move(tris));
    return m;
}

std::shared_ptr<Mesh> Mesh::Load(std::string_view name) {
    // Each built-in is made at its first request and then shared, so an edit of the returned mesh
    // shows for all its users. The names are case-sensitive: "cube" is looked up as a mesh file.
    static std::shared_ptr<Mesh> cube, quad, sphere;
    auto builtIn = [](std::shared_ptr<Mesh>& slot, PrimitiveType type, const char* path) {
        if (!slot) {
            slot = CreatePrimitive(type);
            slot->SetResourcePath(path);
        }
        return slot;
    };
    if (name == "Cube") return builtIn(cube, PrimitiveType::Cube, "Cube");
    if (name == "Quad") return builtIn(quad, PrimitiveType::Quad, "Quad");
    if (name == "Sphere") return builtIn(sphere, PrimitiveType::Sphere, "Sphere");
    if (auto m = LoadMeshFile(name)) return m;
    Debug::LogWarningf("mesh: there is no built-in mesh or mesh file '{}'", name);
    return nullptr;
}

void Mesh::SetVertices(std::vector<Vector3> v) {
    m_vertices = std::move(v);
    RecalculateBounds();
    Touch(MeshPart::Vertices);
}
void Mesh::SetBoneWeights(std::vector<BoneWeight> w) {
    m_boneWeights = std::move(w);
    Touch(MeshPart::Other);
}
void Mesh::SetBindposes(std::vector<Matrix4x4> m) {
    m_bindposes = std::move(m);
    Touch(MeshPart::Other);
}
void Mesh::SetNormals(std::vector<Vector3> v) {
    m_normals = std::move(v);
    // Without this the next read through normals() would unpack the old table over the new values.
    m_packedNormals.Clear();
    Touch(MeshPart::Normals);
}
void Mesh::SetColors(std::vector<Color> v) {
    m_colors = std::move(v);
    m_packedColors.Clear();
    Touch(MeshPart::Colors);
}
void Mesh::SetUV(std::vector<Vector2> v) {
    m_uv = std::move(v);
    m_packedUV.Clear();
    Touch(MeshPart::UV);
}
void Mesh::SetUV2(std::vector<Vector2> v) {
    m_uv2 = std::move(v);
    Touch(MeshPart::Other);
}
void Mesh::SetTangents(std::vector<Vector4> v) {
    m_tangents = std::move(v);
    m_packedTangents.Clear();
    Touch(MeshPart::Other);
}

namespace {

template <typename T>
void PackStream(std::vector<T>& plain, VertexTable<T>& packed) {
    // Swapping with a temporary gives the memory back, which clear() would not. If Pack refuses,
    // the plain stream stays as it is.
    if (packed.empty() && packed.Pack(plain)) std::vector<T>().swap(plain);
}

}  // namespace

// A reference taken earlier from normals(), colors(), uv() or tangents() shows an empty vector
// once its stream is packed, so none may be held across this call.
void Mesh::Pack() {
    PackStream(m_normals, m_packedNormals);
    PackStream(m_colors, m_packedColors);
    PackStream(m_uv, m_packedUV);
    PackStream(m_tangents, m_packedTangents);
}

void Mesh::SetSubMeshCount(int count) {
    m_subMeshes.resize(static_cast<size_t>(count < 0 ? 0 : count));
    Touch(MeshPart::Triangles);
}

void Mesh::SetTriangles(std::vector<int> tris, int subMesh) {
    if (subMesh < 0) return;
    if (tris.size() % 3 != 0) {
        Debug::LogErrorf("mesh: triangle list of {} indices is not a multiple of 3; the rest is dropped",
                         tris.size());
        tris.resize(tris.size() - tris.size() % 3);
    }
    int n = vertexCount();
    std::vector<int> clean;
    clean.reserve(tris.size());
    size_t dropped = 0;
    // One bad index costs its whole triangle, which keeps the list in threes: with 4 vertices, {0,
    // 1, 2, 0, 2, 4} is stored as {0, 1, 2}.
    for (size_t i = 0; i < tris.size(); i += 3) {
        int a = tris[i], b = tris[i + 1], c = tris[i + 2];
        if (a < 0 || b < 0 || c < 0 || a >= n || b >= n || c >= n) {
            ++dropped;
            continue;
        }
        clean.insert(clean.end(), {a, b, c});
    }
    if (dropped)
        Debug::LogErrorf("mesh: {} triangles refer to vertices beyond the {} there are; dropped", dropped, n);
    // Setting sub-mesh 2 of a mesh that has none makes three, with 0 and 1 left empty. An existing
    // list is replaced, not added to.
    if (static_cast<size_t>(subMesh) >= m_subMeshes.size())
        m_subMeshes.resize(static_cast<size_t>(subMesh) + 1);
    m_subMeshes[static_cast<size_t>(subMesh)] = std::move(clean);
    Touch(MeshPart::Triangles);
}

const std::vector<int>& Mesh::GetTriangles(int subMesh) const {
    static const std::vector<int> kEmpty;
    if (subMesh < 0 || static_cast<size_t>(subMesh) >= m_subMeshes.size()) return kEmpty;
    return m_subMeshes[static_cast<size_t>(subMesh)];
}

std::vector<int> Mesh::triangles() const {
    std::vector<int> all;
    for (auto& s : m_subMeshes) all.insert(all.end(), s.begin(), s.end());
    return all;
}

int Mesh::triangleCount() const {
    size_t n = 0;
    for (auto& s : m_subMeshes) n += s.size() / 3;
    return static_cast<int>(n);
}

int Mesh::GetSubMeshForTriangle(int triangleIndex) const {
    if (triangleIndex < 0) return -1;
    size_t t = static_cast<size_t>(triangleIndex);
    // t counts down through the sub-meshes: with 2 and 3 triangles in them, index 3 passes the
    // first, becomes 1 and falls in sub-mesh 1.
    for (size_t i = 0; i < m_subMeshes.size(); ++i) {
        size_t count = m_subMeshes[i].size() / 3;
        if (t < count) return static_cast<int>(i);
        t -= count;
    }
    return -1;
}

void Mesh::RecalculateBounds() {
    if (m_vertices.empty()) {
        m_bounds = Bounds(Vector3(0, 0, 0), Vector3(0, 0, 0));
        BoundsChanged();
        return;
    }
    Vector3 mn = m_vertices[0], mx = m_vertices[0];
    for (auto& v : m_vertices) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    m_bounds.SetMinMax(mn, mx);
    BoundsChanged();
}

void Mesh::RecalculateNormals() {
    std::vector<Vector3> n(m_vertices.size(), Vector3(0, 0, 0));
    for (auto& s : m_subMeshes) {
        for (size_t i = 0; i + 2 < s.size(); i += 3) {
            const Vector3& a = m_vertices[static_cast<size_t>(s[i])];
            const Vector3& b = m_vertices[static_cast<size_t>(s[i + 1])];
            const Vector3& c = m_vertices[static_cast<size_t>(s[i + 2])];
            // Clockwise triangles face the viewer in a left-handed frame.
            Vector3 face = Vector3::Cross(b - a, c - a);
            // The cross product keeps its length, twice the triangle's area, so larger triangles
            // weigh more in the normal of a shared vertex.
            for (int k = 0; k < 3; ++k) n[static_cast<size_t>(s[i + k])] += face;
        }
    }
    // A vertex used by no triangle, or whose faces cancel out, keeps a zero normal.
    for (auto& v : n) v = v.sqrMagnitude() > 0 ? v.normalized() : Vector3(0, 0, 0);
    m_normals = std::move(n);
    m_packedNormals.Clear();
    Touch(MeshPart::Normals);
}

void Mesh::Clear() {
    m_vertices.clear();
    m_normals.clear();
    m_colors.clear();
    m_uv.clear();
    m_uv2.clear();
    m_tangents.clear();
    m_packedNormals.Clear();
    m_packedColors.Clear();
    m_packedUV.Clear();
    m_packedTangents.Clear();
    m_subMeshes.clear();
    m_boneWeights.clear();
    m_bindposes.clear();
    m_bounds = Bounds(Vector3(0, 0, 0), Vector3(0, 0, 0));
    // Stamps one new version on all parts, so a reader that follows a single part sees the change
    // too. The name and the watchers stay.
    TouchAll();
    BoundsChanged();
}

void Mesh::BoundsChanged() {
    // A renderer may stop watching while told (never another one); walk by index.
    for (size_t i = 0; i < m_watchers.list.size(); ++i) m_watchers.list[i]->MeshBoundsChanged();
}

}  // namespace engine
