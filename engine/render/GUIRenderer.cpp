#include "engine/render/GUIRenderer.h"

#include <cmath>

#include "engine/math/Mathf.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/Screen.h"
#include "engine/render/Shader.h"

namespace engine::render {

namespace {

// One mesh and one material per batch slot, reused frame after frame.
struct Pool {
    std::vector<std::shared_ptr<Mesh>> meshes;
    std::vector<std::shared_ptr<Material>> materials;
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
    size_t slot = 0;
    std::vector<Vector3> vertices;
    std::vector<Vector2> uv;
    std::vector<Color> colors;
    std::vector<int> triangles;
    for (size_t first = 0; first < quads.size();) {
        size_t end = first;
        while (end < quads.size() && quads[end].texture == quads[first].texture) ++end;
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
        if (slot == pool.meshes.size()) {
            auto mesh = Mesh::Create();
            mesh->name = "gui batch";
            pool.meshes.push_back(mesh);
            pool.materials.push_back(Material::Create(kShader));
        }
        Mesh& mesh = *pool.meshes[slot];
        mesh.Clear();
        mesh.SetVertices(vertices);
        mesh.SetUV(uv);
        mesh.SetColors(colors);
        mesh.SetTriangles(triangles);
        Material& material = *pool.materials[slot];
        material.SetMainTexture(quads[first].texture);
        device.DrawMesh(mesh, 0, material, Matrix4x4::identity());
        ++slot;
        first = end;
    }
    // Textures of this frame are not kept alive by the pool.
    for (auto& m : pool.materials) m->SetMainTexture(nullptr);
}

void GUIRenderer::Release() {
    ThePool() = Pool();
}

}  // namespace engine::render
