/*
 * Converts a mesh to and from a compact little-endian record. WriteMesh picks the optional blocks,
 * sets their format bits and emits the data through Writer; ReadMesh walks the same order through
 * Reader: counts, format, positions, normals, tangents, texture coordinates, colours, triangles.
 * The record holds no offsets, so a change to the order or size of a block must be made on both
 * sides. Quantised blocks start with their low and high bounds, which both directions need to
 * scale the 16-bit values.
 */
#include "weapons_data/MeshSerializer.h"

#include <algorithm>
#include <cmath>
#include <cstring>

using engine::Color;
using engine::Vector2;
using engine::Vector3;
using engine::Vector4;

namespace {

constexpr uint16_t kInvalidCount = 0xFFFF;

// A little-endian cursor that throws at the end of the record.
class Reader {
public:
    explicit Reader(std::span<const uint8_t> b) : m_b(b) {}
    // m_pos moves only after a successful check, so it stays within the span and the subtraction
    // cannot wrap below zero.
    void Need(size_t n) const {
        if (m_b.size() - m_pos < n) throw MeshSerializer::Error(MeshSerializer::kEndOfData);
    }
    uint8_t U8() {
        Need(1);
        return m_b[m_pos++];
    }
    uint16_t U16() {
        Need(2);
        uint16_t v = static_cast<uint16_t>(m_b[m_pos] | (m_b[m_pos + 1] << 8));
        m_pos += 2;
        return v;
    }
    float F32() {
        Need(4);
        // Each byte is widened before its shift so that the top one cannot run into the sign bit
        // of an int; memcpy then reuses the bits as a float.
        uint32_t u = static_cast<uint32_t>(m_b[m_pos]) | (static_cast<uint32_t>(m_b[m_pos + 1]) << 8) |
                     (static_cast<uint32_t>(m_b[m_pos + 2]) << 16) |
                     (static_cast<uint32_t>(m_b[m_pos + 3]) << 24);
        m_pos += 4;
        float f;
        std::memcpy(&f, &u, 4);
        return f;
    }

private:
    std::span<const uint8_t> m_b;
    size_t m_pos = 0;
};

// Inverse of Quant: 0 gives lo and 65535 gives hi, up to float rounding. With bounds -1 and 1,
// 32768 gives about 0.000015.
float Dequant(float lo, float hi, uint16_t q) {
    return lo + (hi - lo) * static_cast<float>(q) / 65535.0f;
}
// 128 is zero and 255 is 1. WriteMesh stores -1 as 1, so 0 decodes slightly below -1, to about
// -1.008.
float Unit8(uint8_t b) {
    return (static_cast<float>(b) - 128.0f) / 127.0f;
}

class Writer {
public:
    void U8(uint8_t v) { out.push_back(v); }
    void U16(uint16_t v) {
        out.push_back(static_cast<uint8_t>(v & 0xFF));
        out.push_back(static_cast<uint8_t>(v >> 8));
    }
    void F32(float f) {
        uint32_t u;
        std::memcpy(&u, &f, 4);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(u >> (8 * i)));
    }
    std::vector<uint8_t> out;
};

// Truncated and clamped to 0..65535; NaN gives 0.
uint16_t Quant(float v, float lo, float hi) {
    // hi must be above lo; WriteMesh widens its bounds around the first element for this division.
    float q = (v - lo) / (hi - lo) * 65535.0f;
    // The negated comparison also catches NaN, which a plain q <= 0 would let through to the cast.
    if (!(q > 0.0f)) return 0;
    return q >= 65535.0f ? uint16_t{65535} : static_cast<uint16_t>(q);
}
uint8_t Byte(float v) {
    if (!(v > 0.0f)) return 0;
    return v >= 255.0f ? uint8_t{255} : static_cast<uint8_t>(v);
}

}  // namespace

std::shared_ptr<engine::Mesh> MeshSerializer::ReadMesh(std::span<const uint8_t> bytes) {
    if (bytes.size() < 5) throw Error(kInvalidFile);
    Reader r(bytes);
    // The whole header is read before any count is judged, so a record that ends inside it reports
    // the end of data rather than a bad count.
    const uint16_t n = r.U16();
    const uint16_t t = r.U16();
    const uint16_t c = r.U16();
    const uint8_t format = r.U8();
    if (n == kInvalidCount) throw Error(kInvalidVertexCount);
    if (t == kInvalidCount) throw Error(kInvalidTriangleCount);
    if (c == kInvalidCount) throw Error(kInvalidColorCount);
    // Positions are required even with no vertices, and bits above the four known ones are
    // refused. Positions, normals and texture coordinates together give 1 + 2 + 8 = 11.
    if ((format & kPositions) == 0 || format > 15) throw Error(kInvalidFormat);

    auto mesh = engine::Mesh::Create();
    std::vector<Vector3> positions;
    if (n > 0) {
        float b[6];
        for (float& f : b) f = r.F32();
        // Checking the whole block first keeps a large count in a short record from causing a
        // large allocation.
        r.Need(size_t{6} * n);
        positions.reserve(n);
        for (int i = 0; i < n; ++i) {
            // Separate declarations fix the reading order x, y, z; calls placed directly in the
            // argument list could run in any order.
            uint16_t x = r.U16(), y = r.U16(), z = r.U16();
            positions.emplace_back(Dequant(b[0], b[1], x), Dequant(b[2], b[3], y), Dequant(b[4], b[5], z));
        }
    }
    std::vector<Vector3> normals;
    if (format & kNormals) {
        r.Need(size_t{3} * n);
        normals.reserve(n);
        for (int i = 0; i < n; ++i) {
            uint8_t x = r.U8(), y = r.U8(), z = r.U8();
            normals.emplace_back(Unit8(x), Unit8(y), Unit8(z));
        }
    }
    std::vector<Vector4> tangents;
    if (format & kTangents) {
        r.Need(size_t{4} * n);
        tangents.reserve(n);
        for (int i = 0; i < n; ++i) {
            uint8_t x = r.U8(), y = r.U8(), z = r.U8(), w = r.U8();
            tangents.emplace_back(Unit8(x), Unit8(y), Unit8(z), Unit8(w));
        }
    }
    std::vector<Vector2> uv;
    // This block has bounds of its own, which are absent without vertices, hence the extra test
    // that normals and tangents do not need.
    if ((format & kTexCoords) && n > 0) {
        float b[4];
        for (float& f : b) f = r.F32();
        r.Need(size_t{4} * n);
        uv.reserve(n);
        for (int i = 0; i < n; ++i) {
            uint16_t u = r.U16(), v = r.U16();
            uv.emplace_back(Dequant(b[0], b[1], u), Dequant(b[2], b[3], v));
        }
    }
    std::vector<Color> colors;
    // Colours have their own count in the header and need not match the vertices.
    r.Need(size_t{4} * c);
    colors.reserve(c);
    for (int i = 0; i < c; ++i) {
        uint8_t cr = r.U8(), cg = r.U8(), cb = r.U8(), ca = r.U8();
        colors.emplace_back(cr / 255.0f, cg / 255.0f, cb / 255.0f, ca / 255.0f);
    }
    std::vector<int> triangles;
    r.Need(size_t{6} * t);
    triangles.reserve(size_t{3} * t);
    for (int i = 0; i < 3 * t; ++i) {
        uint16_t index = r.U16();
        // An index past the vertices would name a vertex that is not there.
        if (index >= n) throw Error(kInvalidIndex);
        triangles.push_back(index);
    }

    mesh->SetVertices(std::move(positions));
    mesh->SetNormals(std::move(normals));
    mesh->SetTangents(std::move(tangents));
    mesh->SetUV(std::move(uv));
    mesh->SetColors(std::move(colors));
    mesh->SetTriangles(std::move(triangles), 0);
    mesh->RecalculateBounds();
    return mesh;
}

std::vector<uint8_t> MeshSerializer::WriteMesh(const engine::Mesh* mesh, bool saveTangents) {
    if (!mesh) throw Error(kNoMesh);
    const auto& v = mesh->vertices();
    const size_t n = v.size();
    const std::vector<int> tris = mesh->triangles();
    // One or two indices left over after the last whole triangle are dropped.
    const size_t t = tris.size() / 3;
    const size_t c = mesh->colors().size();
    // 65534 is the largest count written, since ReadMesh refuses 0xFFFF.
    if (n >= kInvalidCount || t >= kInvalidCount || c >= kInvalidCount) throw Error(kTooLarge);

    // An attribute is stored only with exactly one entry per vertex, because the record keeps no
    // separate count for it; otherwise its bit stays clear.
    const bool hasNormals = n > 0 && mesh->normals().size() == n;
    const bool hasTangents = saveTangents && n > 0 && mesh->tangents().size() == n;
    const bool hasUV = n > 0 && mesh->uv().size() == n;
    uint8_t format = kPositions;
    if (hasNormals) format |= kNormals;
    if (hasTangents) format |= kTangents;
    if (hasUV) format |= kTexCoords;

    Writer w;
    w.U16(static_cast<uint16_t>(n));
    w.U16(static_cast<uint16_t>(t));
    w.U16(static_cast<uint16_t>(c));
    w.U8(format);
    if (n > 0) {
        // Starting slightly to each side of the first vertex keeps the range from being zero on a
        // flat mesh: with z = 0 throughout, the bounds are -0.0005 and 0.0005.
        Vector3 lo = v[0] - Vector3(0.0005f, 0.0005f, 0.0005f),
                hi = v[0] + Vector3(0.0005f, 0.0005f, 0.0005f);
        for (const Vector3& p : v) {
            lo = Vector3::Min(lo, p);
            hi = Vector3::Max(hi, p);
        }
        for (float f : {lo.x, hi.x, lo.y, hi.y, lo.z, hi.z}) w.F32(f);
        for (const Vector3& p : v) {
            w.U16(Quant(p.x, lo.x, hi.x));
            w.U16(Quant(p.y, lo.y, hi.y));
            w.U16(Quant(p.z, lo.z, hi.z));
        }
    }
    if (hasNormals)
        for (const Vector3& q : mesh->normals())
            for (float f : {q.x, q.y, q.z}) w.U8(Byte(f * 127.0f + 128.0f));
    if (hasTangents)
        for (const Vector4& q : mesh->tangents())
            for (float f : {q.x, q.y, q.z, q.w}) w.U8(Byte(f * 127.0f + 128.0f));
    if (hasUV) {
        const auto& uv = mesh->uv();
        Vector2 lo = uv[0] - Vector2(0.001f, 0.001f), hi = uv[0] + Vector2(0.001f, 0.001f);
        for (const Vector2& q : uv) {
            lo = Vector2(std::min(lo.x, q.x), std::min(lo.y, q.y));
            hi = Vector2(std::max(hi.x, q.x), std::max(hi.y, q.y));
        }
        for (float f : {lo.x, hi.x, lo.y, hi.y}) w.F32(f);
        for (const Vector2& q : uv) {
            w.U16(Quant(q.x, lo.x, hi.x));
            w.U16(Quant(q.y, lo.y, hi.y));
        }
    }
    // Truncation makes 0.5 the byte 127, which reads back as about 0.498.
    for (const Color& col : mesh->colors())
        for (float f : {col.r, col.g, col.b, col.a}) w.U8(Byte(f * 255.0f));
    for (size_t i = 0; i < t * 3; ++i) w.U16(static_cast<uint16_t>(tris[i]));
    // out is a member of a local object, so it is moved explicitly to avoid a copy.
    return std::move(w.out);
}
