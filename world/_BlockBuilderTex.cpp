// The model emitters of _BlockBuilder: a side-view texture and its marker mask become quads of a
// voxel slab, either as box lines (one box per run of texels) or as merged silhouette layers.
// Texel (x, y) has y = 0 on the bottom row and UV (0, 0) is the texture's lower left corner.
#include "core/EngineSettings.h"
#include "engine/render/Texture2D.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

namespace {

// Only the upper edges are tested, so x and y must not be negative; the loops in BeginTexBuild
// start at 0.
bool Filled(const engine::Texture2D& t, int x, int y) {
    // Beyond the edge of a texture smaller than the one being built nothing is filled.
    if (x >= t.width() || y >= t.height()) return false;
    // Any alpha other than exactly 0 counts as filled, so faint, half-transparent edge texels
    // become solid voxels too.
    return t.GetPixel(x, y).a != 0.0f;
}

// Integer quotient 1 / n as the walls of box faces use it: 1 for a size of 1, else 0.
float UnitQuotient(int n) {
    // The test for 0 avoids an integer division by zero.
    return static_cast<float>(n != 0 ? 1 / n : 0);
}

// Width of one texel in texture coordinates: 0.0625 for 16 texels. An empty pattern gives 0
// instead of a division by zero.
float Step(int n) {
    return n > 0 ? 1.0f / static_cast<float>(n) : 0.0f;
}

// The in-plane axes of a face's corners, for growing a quad by the vertex offset.
struct PlaneAxes {
    bool x, y, z;
};
// Indexed by face number. The axis marked false is the one along the normal, which Grow leaves
// alone so that the face stays in its plane.
constexpr PlaneAxes kPlane[6] = {{true, true, false}, {true, true, false}, {false, true, true},
                                 {false, true, true}, {true, false, true}, {true, false, true}};

// Pushes each in-plane coordinate of a corner outwards: coordinates at the quad's low edge by -o,
// at its high edge by +o.
Vector3 Grow(const Vector3& c, const Vector3& low, const PlaneAxes& a, float o) {
    // With low.x = 0 and o = 0.01, a corner at x = 3 moves to 3.01 and one at x = 0 to -0.01. The
    // test relies on low being taken from the same corners before any of them moved.
    Vector3 r = c;
    if (a.x) r.x += c.x > low.x ? o : -o;
    if (a.y) r.y += c.y > low.y ? o : -o;
    if (a.z) r.z += c.z > low.z ? o : -o;
    return r;
}

}  // namespace

float _BlockBuilder::m_UStep = 0.0f;
float _BlockBuilder::m_VStep = 0.0f;
_BlockBuilder::QuadUV _BlockBuilder::m_WeaponBorderUV{};
// True marks a texel that needs no further front or back quad, because it is empty or already
// covered by one.
_BlockBuilder::Pattern _BlockBuilder::m_IgnoreFaces;
// BuildWeaponFace shifts this through its reference parameter, so it is set anew before every
// call.
Vector3 _BlockBuilder::m_WorldPosition;
Color _BlockBuilder::m_QuadColor = Color::white();

// Negative sizes become 0, which leaves no cells and makes Get return false everywhere. m_cells is
// declared after the sizes and so is built from the corrected values.
_BlockBuilder::Pattern::Pattern(int sizeX, int sizeY)
    : m_sizeX(sizeX > 0 ? sizeX : 0),
      m_sizeY(sizeY > 0 ? sizeY : 0),
      m_cells(static_cast<size_t>(m_sizeX) * m_sizeY, 0) {}

// --- texture build

void _BlockBuilder::BeginTexBuild(const engine::Texture2D& tex, const engine::Texture2D& mask) {
    // The sizes come first because both the new grid and the loops below use them.
    width = tex.width();
    height = tex.height();
    depth = 3;
    // Replaces any earlier grid, so no cell of the previous texture survives.
    array.emplace(width, height, depth);
    for (int x = 0; x < width; ++x)
        for (int y = 0; y < height; ++y) {
            // Read once and stored in both outer layers, which makes the slab symmetric about its
            // middle layer.
            const bool inMask = Filled(mask, x, y);
            array->Set(x, y, 0, inMask);
            array->Set(x, y, 1, Filled(tex, x, y));
            array->Set(x, y, 2, inMask);
        }
}

// --- box lines

void _BlockBuilder::BuildLine(const Vector3& pos, int w, int d) {
    for (int face = 0; face < 6; ++face)
        BuildFaceLine(0, face, pos, Color::white(), static_cast<float>(w), static_cast<float>(d));
}

void _BlockBuilder::BuildFaceLine(int, int face, const Vector3& localpos, const Color& color, float sizex,
                                  float sizez) {
    if (!ValidFace(face, "BuildFaceLine")) return;
    const size_t f = static_cast<size_t>(face);
    Quad corners;
    // The height factor is fixed at 1, the one texel row that the coordinates below span.
    for (size_t k = 0; k < 4; ++k) corners[k] = Vector3::Scale(vertices[f][k], Vector3(sizex, 1, sizez));

    const float w = static_cast<float>(width), h = static_cast<float>(height);
    // Taken from localpos before the pivot is subtracted, so the position doubles as the texel
    // address. At x = 2 with sizex = 5 in a texture 16 wide, u runs from 0.125 to 0.4375.
    const float u0 = width != 0 ? localpos.x / w : 0.0f;
    const float u1 = width != 0 ? (localpos.x + sizex) / w : 0.0f;
    const float vL = height != 0 ? localpos.y / h : 0.0f;
    const float vH = height != 0 ? (localpos.y + 1) / h : 0.0f;
    QuadUV uvs;
    Color c = color;
    // Corner 0 lies at the low x end on face 0 and at the high end on face 1. Swapping u0 and u1
    // gives a point the same texel on both sides, so the back is the mirror image of the front.
    if (face == 0) {
        uvs = {Vector2(u0, vL), Vector2(u0, vH), Vector2(u1, vH), Vector2(u1, vL)};
    } else if (face == 1) {
        uvs = {Vector2(u1, vL), Vector2(u1, vH), Vector2(u0, vH), Vector2(u0, vL)};
    } else {
        const float a = UnitQuotient(width), b = UnitQuotient(height);
        uvs = {Vector2(a, 0), Vector2(a, b), Vector2(0, b), Vector2(0, 0)};
        // The colour passed in is dropped for the walls, its alpha included.
        c = Color(0, 0, 0, 1);
    }
    _MeshBuilder::AddFaceIndices(0);
    _MeshBuilder::AddVertices(corners, localpos - pivot);
    _MeshBuilder::AddNormals(normals[f]);
    _MeshBuilder::AddTexCoords(uvs);
    _MeshBuilder::AddFaceColor(c);
}

// --- textured box faces

void _BlockBuilder::BuildFaceBlockTex(int face, const Vector3& localpos, const Color& color, float sizex,
                                      float sizey, float sizez, int x0, int y0, int w, int h, bool rotate) {
    if (!ValidFace(face, "BuildFaceBlockTex")) return;
    const size_t f = static_cast<size_t>(face);
    Quad corners;
    for (size_t k = 0; k < 4; ++k) corners[k] = Vector3::Scale(vertices[f][k], Vector3(sizex, sizey, sizez));

    const float tw = static_cast<float>(width), th = static_cast<float>(height);
    const float u0 = width != 0 ? static_cast<float>(x0) / tw : 0.0f;
    const float u1 = width != 0 ? static_cast<float>(x0 + w) / tw : 0.0f;
    // Rows count from the top while v grows upwards, hence the subtraction. With height 32, y0 = 8
    // and h = 4, vB is 20 / 32 = 0.625 and vT is 24 / 32 = 0.75.
    const float vB = height != 0 ? static_cast<float>(height - (y0 + h)) / th : 0.0f;
    const float vT = height != 0 ? static_cast<float>(height - y0) / th : 0.0f;
    // When rotated, corner k takes the coordinates that corner k + 1 has otherwise, and corner 3
    // takes those of corner 0.
    const QuadUV uvs = rotate ? QuadUV{Vector2(u1, vT), Vector2(u0, vT), Vector2(u0, vB), Vector2(u1, vB)}
                              : QuadUV{Vector2(u1, vB), Vector2(u1, vT), Vector2(u0, vT), Vector2(u0, vB)};
    // Uses the sub-mesh last stored in matidx, whereas lines, plain boxes and silhouette layers go
    // to sub-mesh 0.
    _MeshBuilder::AddFaceIndices(matidx);
    _MeshBuilder::AddVertices(corners, localpos - pivot);
    _MeshBuilder::AddNormals(normals[f]);
    _MeshBuilder::AddTexCoords(uvs);
    _MeshBuilder::AddFaceColor(color);
}

// --- silhouette layers

void _BlockBuilder::RenderOptimizedWeaponMesh(const Pattern& weaponPattern, int level,
                                              const int& borderPixelX, const int& borderPixelY) {
    const int W = weaponPattern.sizeX(), H = weaponPattern.sizeY();
    m_UStep = Step(W);
    m_VStep = Step(H);
    // FullUV shifted by the border texel spans exactly that texel: for borderPixelX = 3 in a
    // pattern 16 wide, u goes from 0.1875 to 0.25.
    for (size_t k = 0; k < 4; ++k)
        m_WeaponBorderUV[k] = Vector2((FullUV[k].x + static_cast<float>(borderPixelX)) * m_UStep,
                                      (FullUV[k].y + static_cast<float>(borderPixelY)) * m_VStep);

    // Empty texels start out marked, so the scan skips them just as it skips covered ones, and
    // each filled texel ends up in one rectangle.
    m_IgnoreFaces = Pattern(W, H);
    for (int x = 0; x < W; ++x)
        for (int y = 0; y < H; ++y) m_IgnoreFaces.Set(x, y, !weaponPattern.Get(x, y));

    // Front and back: the lowest, leftmost free texel starts a run to the right, which then grows
    // upwards while its whole span stays filled and free.
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            if (m_IgnoreFaces.Get(x, y)) continue;
            m_IgnoreFaces.Set(x, y, true);
            int x2 = x + 1;
            while (x2 < W && !m_IgnoreFaces.Get(x2, y) && weaponPattern.Get(x2, y))
                m_IgnoreFaces.Set(x2++, y, true);
            int rows = 1;
            // rows goes up only after a row has been accepted and marked, so a break leaves the
            // right count. If two full rows of three lie under a row with two filled texels, the
            // first rectangle is 3 x 2 and the rest becomes a 2 x 1 one.
            for (int yy = y + 1; yy < H; ++yy, ++rows) {
                bool whole = true;
                // The whole span is tested before any of it is marked; a row that fails must stay
                // free for later rectangles.
                for (int i = x; i < x2 && whole; ++i)
                    whole = !m_IgnoreFaces.Get(i, yy) && weaponPattern.Get(i, yy);
                if (!whole) break;
                for (int i = x; i < x2; ++i) m_IgnoreFaces.Set(i, yy, true);
            }
            for (int face : {0, 1}) {
                m_WorldPosition = Vector3(static_cast<float>(x), static_cast<float>(y), 0);
                BuildWeaponFace(level, face, m_WorldPosition, m_QuadColor, x2 - x, rows);
            }
        }

    // A wall texel is filled with an empty (or outside) neighbour in the wall's direction.
    auto wall = [&](int x, int y, int dx, int dy) {
        // Get returns false outside the pattern, so filled texels on its edge get a wall without a
        // special case.
        return weaponPattern.Get(x, y) && !weaponPattern.Get(x + dx, y + dy);
    };
    // Up and down walls merge along x within one row. In a row 1 1 0 1 with nothing above, face 4
    // gets two quads, 2 and 1 texels wide.
    for (int y = 0; y < H; ++y)
        for (int face : {4, 5}) {
            const int dy = face == 4 ? 1 : -1;
            for (int x = 0; x < W;) {
                if (!wall(x, y, 0, dy)) {
                    ++x;
                    continue;
                }
                int end = x + 1;
                while (end < W && wall(end, y, 0, dy)) ++end;
                m_WorldPosition = Vector3(static_cast<float>(x), static_cast<float>(y), 0);
                BuildWeaponFace(level, face, m_WorldPosition, m_QuadColor, end - x, 1);
                x = end;
            }
        }
    // Right and left walls merge along y within one column, so here countU stays 1 and countV
    // carries the length.
    for (int x = 0; x < W; ++x)
        for (int face : {2, 3}) {
            const int dx = face == 2 ? 1 : -1;
            for (int y = 0; y < H;) {
                if (!wall(x, y, dx, 0)) {
                    ++y;
                    continue;
                }
                int end = y + 1;
                while (end < H && wall(x, end, dx, 0)) ++end;
                m_WorldPosition = Vector3(static_cast<float>(x), static_cast<float>(y), 0);
                BuildWeaponFace(level, face, m_WorldPosition, m_QuadColor, 1, end - y);
                y = end;
            }
        }
}

void _BlockBuilder::BuildWeaponFace(int level, int face, Vector3& localpos, const Color& color, int countU,
                                    int countV) {
    if (!ValidFace(face, "BuildWeaponFace")) return;
    const size_t f = static_cast<size_t>(face);
    const float cu = SCALE * static_cast<float>(countU), cv = SCALE * static_cast<float>(countV);
    // Depth of the walls: 1 for level 0, 5 for level 2.
    const float D = SCALE * static_cast<float>(2 * level + 1);
    const float s = SCALE;

    _MeshBuilder::AddFaceIndices(0);

    // Saved before localpos is moved below, because the front and back coordinates need the texel
    // position.
    const float x = localpos.x, y = localpos.y;
    const float m = static_cast<float>(countU), n = static_cast<float>(countV);
    QuadUV uvs;
    if (face == 0)
        uvs = {Vector2(x, y), Vector2(x, y + n), Vector2(x + m, y + n), Vector2(x + m, y)};
    else if (face == 1)
        uvs = {Vector2(x + m, y), Vector2(x + m, y + n), Vector2(x, y + n), Vector2(x, y)};
    if (face <= 1)
        for (Vector2& uv : uvs) uv = Vector2(uv.x * m_UStep, uv.y * m_VStep);
    else
        uvs = m_WeaponBorderUV;

    localpos = localpos - pivot;
    // The front corners sit at z = 1 and the back ones at 0. For level 2 the front ends up at 3
    // and the back at -2, and walls starting at -2 with depth 5 reach exactly from one to the
    // other.
    localpos.z += face == 0 ? static_cast<float>(level) : -static_cast<float>(level);

    using V = Vector3;
    Quad corners;
    switch (face) {
        case 0:
            corners = {V(0, 0, s), V(0, cv, s), V(cu, cv, s), V(cu, 0, s)};
            break;
        case 1:
            corners = {V(cu, 0, 0), V(cu, cv, 0), V(0, cv, 0), V(0, 0, 0)};
            break;
        case 2:
            corners = {V(s, 0, D), V(s, cv, D), V(s, cv, 0), V(s, 0, 0)};
            break;
        case 3:
            corners = {V(0, 0, 0), V(0, cv, 0), V(0, cv, D), V(0, 0, D)};
            break;
        case 4:
            corners = {V(cu, s, 0), V(cu, s, D), V(0, s, D), V(0, s, 0)};
            break;
        default:
            corners = {V(0, 0, 0), V(0, 0, D), V(cu, 0, D), V(cu, 0, 0)};
            break;
    }
    if (EngineSettings::BuildWeaponWithVerticesOffset) {
        // Neighbouring quads overlap slightly, so no seam shows between them.
        const float o = EngineSettings::BuildWeaponVerticesOffset;
        // The minimum over all four corners is completed first, since the next loop changes the
        // corners it is compared with.
        Vector3 low = corners[0];
        for (const Vector3& c : corners) low = Vector3::Min(low, c);
        // Only positions grow. The texture coordinates were set above and keep the exact texel
        // edges.
        for (Vector3& c : corners) c = Grow(c, low, kPlane[f], o);
    }
    for (const Vector3& c : corners) _MeshBuilder::AddVertices_NewVoxel(localpos, c.x, c.y, c.z);
    _MeshBuilder::AddNormals(normals[f]);
    _MeshBuilder::AddTexCoords(uvs);
    _MeshBuilder::AddFaceColor(color);
}
