/*
 * Turns a height image into a two-part terrain mesh. GenerateTerrain runs the chain:
 * HeightFromImage reads alpha, BlockifyHeights makes whole block counts, and CubeHeights doubles
 * the grid. It then lays out vertices, sorts triangles into two lists and swaps the object's mesh
 * components. The vertices, triangles and uvs fields keep a copy of the last build.
 */
#include "devtools/PixelMapTerrain.h"

#include <cmath>
#include <limits>

#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

static engine::ComponentType<PixelMapTerrain> kPixelMapTerrainType(
    "PixelMapTerrain", {
                           engine::Field("slopeEdges", &PixelMapTerrain::slopeEdges),
                           engine::Field("slopeTolerance", &PixelMapTerrain::slopeTolerance),
                       });

std::string Dimensions::ToString() const {
    return "Size: (" + std::to_string(x) + ", " + std::to_string(y) +
           ")\nBlock Size: " + std::to_string(blockSize) + "\nHeight: " + std::to_string(height);
}

std::vector<float> PixelMapTerrain::HeightFromImage(const engine::Texture2D& img, float heightModifier) {
    const int w = img.width(), h = img.height();
    std::vector<float> out(static_cast<size_t>(std::max(w, 0)) * static_cast<size_t>(std::max(h, 0)), 0.0f);
    // Rows are stepped by the image's height: the images are square.
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            // In an image taller than wide this index can pass the end: at 2 x 3, row 2 starts at
            // 6, the size of the array. The check below drops such pixels.
            const size_t i = static_cast<size_t>(r) * static_cast<size_t>(h) + static_cast<size_t>(c);
            if (i < out.size()) out[i] = img.GetPixel(w - 1 - c, h - 1 - r).a * heightModifier;
        }
    return out;
}

std::vector<int> PixelMapTerrain::BlockifyHeights(const std::vector<float>& heights, int blockSize,
                                                  int mapHeight) {
    (void)blockSize;
    std::vector<int> out;
    out.reserve(heights.size());
    // Dividing by step multiplies by mapHeight, and GenerateTerrain's input is already scaled by
    // the height. At height 2, alpha 0.5 arrives as 1.0 and gives 1.0 / 0.5 = 2 blocks; alpha 1
    // gives 4.
    const float step = 1.0f / static_cast<float>(mapHeight);
    for (float v : heights) {
        const float blocks = v / step;
        // The cast drops the fraction. Converting an infinity or NaN to int is undefined, so those
        // become 0.
        out.push_back(std::isfinite(blocks) ? static_cast<int>(blocks) : 0);
    }
    return out;
}

std::vector<float> PixelMapTerrain::CubeHeights(const std::vector<int>& heights) {
    // The side is recovered from the count, which should be a perfect square: of 10 values, n is 3
    // and the last is ignored.
    const int n = static_cast<int>(std::sqrt(static_cast<double>(heights.size())));
    const int m = n * 2;
    std::vector<float> out(static_cast<size_t>(m) * static_cast<size_t>(m));
    for (int r = 0; r < n; ++r)
        for (int c = 0; c < n; ++c) {
            const float v = static_cast<float>(heights[static_cast<size_t>(r * n + c)]);
            // For heights {1, 2, 3, 4}, n is 2 and m is 4; the value 2 at row 0, column 1 fills
            // indexes 2, 3, 6 and 7.
            for (int dr = 0; dr < 2; ++dr)
                for (int dc = 0; dc < 2; ++dc) out[static_cast<size_t>((2 * r + dr) * m + 2 * c + dc)] = v;
        }
    return out;
}

Vector3 PixelMapTerrain::PlaneNormal(const Vector3& p0, const Vector3& p1, const Vector3& p2) {
    const Vector3 n = Vector3::Cross(p1 - p0, p2 - p0);
    const float len = n.magnitude();
    // Dividing by a length near zero would give infinities or NaN, so very small triangles count
    // as degenerate too.
    if (len < std::numeric_limits<float>::epsilon()) return Vector3::zero();
    return n / len;
}

void PixelMapTerrain::GenerateTerrain(const std::shared_ptr<engine::Texture2D>& map, const Dimensions& dims,
                                      const std::vector<std::shared_ptr<engine::Material>>& materials) {
    if (!map) return;
    const std::vector<float> heights =
        CubeHeights(BlockifyHeights(HeightFromImage(*map, static_cast<float>(dims.height)), 0, dims.height));
    const int n = static_cast<int>(std::sqrt(static_cast<double>(heights.size())));
    // Without slope edges only every second vertex advances, so half as many steps span the side.
    // With dims.x 128 and a 64-pixel image, n is 128: the step is 1 with slope edges and 2
    // without. The division is whole, and dims.x alone sets the spacing on both axes.
    const int divisor = slopeEdges ? n : n / 2;
    const int step = divisor != 0 ? dims.x / divisor : 0;

    vertices.clear();
    vertices.reserve(heights.size());
    int z = 0;
    for (int r = 0; r < n; ++r) {
        int x = 0;
        for (int c = 0; c < n; ++c) {
            vertices.emplace_back(static_cast<float>(x), heights[static_cast<size_t>(r * n + c)],
                                  static_cast<float>(z));
            // Without slope edges the two vertices of a block's side share x, so blocks meet in walls.
            if (slopeEdges || c % 2 == 0) x += step;
        }
        // With a step of 2 and no slope edges, rows lie at z = 0, 2, 2, 4: rows 0 and 1 bound one
        // block, and row 2 starts the next where row 1 ended.
        if (slopeEdges || r % 2 == 0) z += step;
    }

    std::vector<int> flat, steep;
    const auto add = [&](int a, int b, int c, const Vector3& normal) {
        // Level ground reaches this with its normal straight down, because PlaneNormal is given
        // the x neighbour before the z one. Its angle of 180 folds to 0 here and lands in flat;
        // without the fmod it would go to steep. A vertical wall, at 90, goes to steep under the
        // default tolerance.
        const float angle = std::fmod(Vector3::Angle(normal, Vector3::up()), 180.0f);
        auto& list = angle <= static_cast<float>(slopeTolerance) ? flat : steep;
        list.insert(list.end(), {a, b, c});
    };
    for (int r = 0; r + 1 < n; ++r)
        for (int c = 0; c + 1 < n; ++c) {
            // Each cell gives two triangles sharing the diagonal from d + 1 to d + n. With n = 4,
            // cell 0 gives (0, 4, 1) and (1, 4, 5). The loops stop one short because d + n + 1
            // must exist.
            const int d = r * n + c;
            const auto& v = vertices;
            add(d, d + n, d + 1,
                PlaneNormal(v[static_cast<size_t>(d)], v[static_cast<size_t>(d + 1)],
                            v[static_cast<size_t>(d + n)]));
            add(d + 1, d + n, d + n + 1,
                PlaneNormal(v[static_cast<size_t>(d + 1)], v[static_cast<size_t>(d + n + 1)],
                            v[static_cast<size_t>(d + n)]));
        }
    triangles = flat;
    triangles.insert(triangles.end(), steep.begin(), steep.end());

    uvs.clear();
    uvs.reserve(vertices.size());
    // u alternates 0 and 1 by column while v is the row number: with n = 4, vertex 6 gets (0, 1).
    // An empty grid never enters the loop, so n is not zero in the divisions.
    for (int i = 0; i < static_cast<int>(vertices.size()); ++i)
        uvs.emplace_back((i % n) % 2 == 1 ? 1.0f : 0.0f, static_cast<float>(i / n));

    auto mesh = engine::Mesh::Create();
    mesh->name = gameObject()->name + "_mesh";
    mesh->SetVertices(vertices);
    mesh->SetSubMeshCount(2);
    mesh->SetTriangles(flat, 0);
    mesh->SetTriangles(steep, 1);
    mesh->SetUV(uvs);
    // Normals and bounds derive from the vertices and triangles, so they are computed after both
    // are set.
    mesh->RecalculateNormals();
    mesh->RecalculateBounds();

    GameObject* go = gameObject();
    // The old components go at once, before the new ones are added, so repeated builds do not pile
    // up filters and renderers.
    if (auto* f = go->GetComponent<engine::MeshFilter>()) Object::DestroyImmediate(f);
    if (auto* r = go->GetComponent<engine::MeshRenderer>()) Object::DestroyImmediate(r);
    go->AddComponent<engine::MeshFilter>()->SetMesh(mesh);
    go->AddComponent<engine::MeshRenderer>()->SetSharedMaterials(materials);
}

void PixelMapTerrain::OnDestroy() {
    if (auto* f = GetComponent<engine::MeshFilter>()) f->SetMesh(nullptr);
}
