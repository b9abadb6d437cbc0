#include "engine/render/GUIRenderer.h"

#include <cmath>
#include <cstring>

#include "engine/math/Mathf.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"
#include "engine/time/Time.h"

namespace engine::render {

namespace {

// A quad as last drawn into a slot's mesh: a batch whose quads are the same as last time keeps its
// mesh (and the device its buffers).
struct QuadKey {
    float v[15] = {};
    int texture = 0;  // instance id; none 0
    // Exactly the same numbers (the maths types compare with a tolerance).
    bool operator==(const QuadKey& o) const {
        return texture == o.texture && std::memcmp(v, o.v, sizeof v) == 0;
    }
};

QuadKey KeyOf(const detail::GUIQuad& q) {
    QuadKey k;
    const float v[15] = {q.rect.x,  q.rect.y,   q.rect.width, q.rect.height, q.uv.x,
                         q.uv.y,    q.uv.width, q.uv.height,  q.color.r,     q.color.g,
                         q.color.b, q.color.a,  q.angle,      q.centre.x,    q.centre.y};
    std::memcpy(k.v, v, sizeof v);
    k.texture = q.texture ? q.texture->GetInstanceID() : 0;
    return k;
}

// One mesh and one material per batch slot, reused frame after frame.
struct Pool {
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::shared_ptr<Material>> materials;
    std::vector<std::vector<QuadKey>> drawn;
    // Several passes of one frame (canvases, then the GUI pass) take slots one after the other, so
    // each finds its own batches of the last frame again.
    int frame = -1;
    size_t next = 0;
};

Pool& ThePool() {
    static Pool pool;
    return pool;
}

}  // namespace

void GUIRenderer::Draw(const std::vector<detail::GUIQuad>& quads) {
    GraphicsDevice& device = GraphicsDevice::Current();
    if (device.isNull() || quads.empty()) return;
    static const std::shared_ptr<Shader> kShader = Shader::Find("Hidden/GUI");
    if (!kShader) return;

    const float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
    device.SetTarget(nullptr);
    device.SetViewport({0, 0, Screen::width(), Screen::height()});
    CameraState camera;
    camera.projection = Matrix4x4::Ortho(0, w, h, 0, -1, 1);  // GUI pixels, y down, straight to the screen
    device.SetCamera(camera);

    Pool& pool = ThePool();
    if (pool.frame != Time::frameCount()) {
        pool.frame = Time::frameCount();
        pool.next = 0;
    }
    size_t slot = pool.next;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    for (size_t first = 0; first < quads.size();) {
        size_t end = first;
        while (end < quads.size() && quads[end].texture == quads[first].texture) ++end;
        if (slot == pool.meshes.size()) {
            auto mesh = Mesh::Create();
            mesh->name = "gui batch";
            pool.meshes.push_back(mesh);
            pool.materials.push_back(Material::Create(kShader));
            pool.drawn.emplace_back();
        }
        Material& material = *pool.materials[slot];
        material.SetMainTexture(quads[first].texture);
        std::vector<QuadKey>& drawn = pool.drawn[slot];
        bool same = drawn.size() == end - first;
        for (size_t q = first; same && q < end; ++q) same = drawn[q - first] == KeyOf(quads[q]);
        if (same) {
            device.DrawMesh(*pool.meshes[slot], 0, material, Matrix4x4::identity());
            ++slot;
            first = end;
            continue;
        }
        drawn.clear();
        for (size_t q = first; q < end; ++q) drawn.push_back(KeyOf(quads[q]));
        vertices.clear();
        uv.clear();
        colors.clear();
        triangles.clear();
        for (size_t q = first; q < end; ++q) {
            const detail::GUIQuad& quad = quads[q];
            int base = static_cast<int>(vertices.size());
            const Rect& r = quad.rect;
            const Rect& t = quad.uv;
            vertices.insert(vertices.end(),
                            {{r.x, r.y, 0}, {r.xMax(), r.y, 0}, {r.xMax(), r.yMax(), 0}, {r.x, r.yMax(), 0}});
            if (quad.angle != 0) {
                // Anticlockwise as seen, with y down.
                const float a = quad.angle * Mathf::Deg2Rad, cs = std::cos(a), sn = std::sin(a);
                for (size_t v = vertices.size() - 4; v < vertices.size(); ++v) {
                    const float dx = vertices[v].x - quad.centre.x, dy = vertices[v].y - quad.centre.y;
                    vertices[v].x = quad.centre.x + dx * cs + dy * sn;
                    vertices[v].y = quad.centre.y - dx * sn + dy * cs;
                }
            }
            uv.insert(uv.end(), {{t.x, t.yMax()}, {t.xMax(), t.yMax()}, {t.xMax(), t.y}, {t.x, t.y}});
            colors.insert(colors.end(), 4, quad.color);
            triangles.insert(triangles.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
        Mesh& mesh = *pool.meshes[slot];
        mesh.Clear();
        mesh.SetVertices(vertices);
        mesh.SetUV(uv);
        mesh.SetColors(colors);
        mesh.SetTriangles(triangles);
        device.DrawMesh(mesh, 0, material, Matrix4x4::identity());
        ++slot;
        first = end;
    }
    pool.next = slot;
    // Textures of this frame are not kept alive by the pool.
    for (auto& m : pool.materials) m->SetMainTexture(nullptr);
}

void GUIRenderer::Release() {
    ThePool() = Pool();
}

}  // namespace engine::render
