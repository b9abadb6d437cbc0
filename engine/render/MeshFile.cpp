/*
 * Turns JSON mesh files into meshes and keeps them for later requests. LoadMeshFile looks in its
 * cache, reads and parses the text, and leaves the rest to MeshFromJson, which fills the mesh
 * through its setters. Without a usable vertex list there is no mesh; other streams that do not
 * fit are left out, and bad bind poses and triangles are dealt with one by one. Positions are set
 * first, because their count sizes the other streams and limits the triangle indices.
 */
#include "engine/render/MeshFile.h"

#include <cmath>
#include <map>

#include "engine/io/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Strings.h"

namespace engine {

namespace {

// A flat array of finite numbers; empty (with ok = false) when it is anything else or too long.
std::vector<float> Floats(const Json& j, const char* key, size_t maxCount, bool& ok) {
    std::vector<float> out;
    ok = true;
    auto it = j.find(key);
    // A missing key is no error: ok stays true and the result is empty.
    if (it == j.end()) return out;
    if (!it->is_array() || it->size() > maxCount) {
        ok = false;
        return out;
    }
    out.reserve(it->size());
    for (const Json& v : *it) {
        // Anything but a number becomes NAN, so the one finiteness test below catches it too.
        float f = v.is_number() ? v.get<float>() : NAN;
        if (!std::isfinite(f)) {
            ok = false;
            return {};
        }
        out.push_back(f);
    }
    return out;
}

}  // namespace

std::shared_ptr<Mesh> MeshFromJson(const Json& j, std::string_view name) {
    if (!j.is_object()) return nullptr;
    bool ok = true;
    std::vector<float> v = Floats(j, "vertices", kMaxMeshFileVertices * 3, ok);
    if (!ok || v.size() % 3 != 0 || v.empty()) {
        Debug::LogErrorf("mesh file '{}': no usable vertex list", name);
        return nullptr;
    }
    const size_t n = v.size() / 3;
    auto mesh = Mesh::Create();
    mesh->name = std::string(name);
    std::vector<Vector3> verts(n);
    for (size_t i = 0; i < n; ++i) verts[i] = Vector3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2]);
    mesh->SetVertices(std::move(verts));
    auto stream = [&](const char* key, size_t per) {
        bool good = true;
        // n * per is both the limit and the exact length wanted: 100 vertices need 300 numbers for
        // their normals, and with 299 the stream is left out.
        std::vector<float> f = Floats(j, key, n * per, good);
        if (!good || (!f.empty() && f.size() != n * per)) {
            Debug::LogWarningf("mesh file '{}': '{}' does not fit {} vertices, left out", name, key, n);
            f.clear();
        }
        return f;
    };
    if (auto f = stream("normals", 3); !f.empty()) {
        std::vector<Vector3> nn(n);
        for (size_t i = 0; i < n; ++i) nn[i] = Vector3(f[i * 3], f[i * 3 + 1], f[i * 3 + 2]);
        mesh->SetNormals(std::move(nn));
    }
    if (auto f = stream("uv", 2); !f.empty()) {
        std::vector<Vector2> uv(n);
        for (size_t i = 0; i < n; ++i) uv[i] = Vector2(f[i * 2], f[i * 2 + 1]);
        mesh->SetUV(std::move(uv));
    }
    mesh->SetColors(std::vector<Color>(n, Color::white()));
    auto idx = stream("boneIndices", 4), wts = stream("boneWeights", 4);
    if (!idx.empty() && !wts.empty()) {
        std::vector<BoneWeight> bw(n);
        for (size_t i = 0; i < n; ++i)
            for (size_t k = 0; k < 4; ++k) {
                // Clamped while still a float, since converting one beyond the range of int is
                // undefined.
                bw[i].boneIndex[k] = static_cast<int>(std::clamp(idx[i * 4 + k], -1.0f, 65535.0f));
                bw[i].weight[k] = wts[i * 4 + k];
            }
        mesh->SetBoneWeights(std::move(bw));
    }
    if (auto bp = j.find("bindposes"); bp != j.end() && bp->is_array() && bp->size() <= 65536) {
        std::vector<Matrix4x4> poses;
        for (const Json& m : *bp) {
            Matrix4x4 mat;
            if (m.is_array() && m.size() == 16)
                for (size_t k = 0; k < 16; ++k)
                    if (m[k].is_number()) mat.m[k] = m[k].get<float>();
            // A malformed entry is still added, with the values a fresh Matrix4x4 has, so that the
            // later poses keep their bone numbers.
            poses.push_back(mat);
        }
        mesh->SetBindposes(std::move(poses));
    }
    if (auto sm = j.find("submeshes"); sm != j.end() && sm->is_array() && sm->size() <= 256) {
        // Sized up front so that a skipped entry leaves an empty sub-mesh and the later ones keep
        // their index, by which the renderer picks materials.
        mesh->SetSubMeshCount(static_cast<int>(sm->size()));
        for (size_t s = 0; s < sm->size(); ++s) {
            const Json& t = (*sm)[s];
            if (!t.is_array() || t.size() > kMaxMeshFileVertices * 6) continue;
            std::vector<int> tris;
            tris.reserve(t.size());
            // A -1 holds the place of a bad entry, so that SetTriangles drops just that triangle:
            // with 5 vertices, [0, 1, "x", 2, 3, 4] keeps 2, 3, 4.
            for (const Json& i : t) tris.push_back(i.is_number_integer() ? i.get<int>() : -1);
            tris.resize(tris.size() - tris.size() % 3);
            mesh->SetTriangles(std::move(tris), static_cast<int>(s));
        }
    }
    // Has to wait for the triangles, from which the normals are worked out.
    if (mesh->normals().empty()) mesh->RecalculateNormals();
    return mesh;
}

std::shared_ptr<Mesh> LoadMeshFile(std::string_view path) {
    static std::map<std::string, std::shared_ptr<Mesh>> cache;
    // Paths that differ only in ASCII case share one entry. Failures are not stored, so a later
    // call tries again.
    std::string key = ToLowerAscii(path);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    if (!Resources::Resolve(path, {".json"})) return nullptr;
    auto text = Resources::LoadText(path);
    if (!text) return nullptr;
    Json j = Json::parse(*text, nullptr, false);
    if (j.is_discarded()) {
        Debug::LogErrorf("mesh file '{}' is not valid JSON", path);
        return nullptr;
    }
    auto mesh = MeshFromJson(j, path);
    if (!mesh) return nullptr;
    mesh->SetResourcePath(std::string(path));
    cache.emplace(std::move(key), mesh);
    return mesh;
}

}  // namespace engine
