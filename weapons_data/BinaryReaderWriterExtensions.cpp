/*
 * Reads go through one bounds check before the cursor moves, so a caller can decode a whole record
 * and test error() once at the end. Floats travel as the bits of an int32, and vectors and arrays
 * are built from the scalar calls. Nothing in the stream names or types a field, so reads must
 * follow the order of the writes exactly.
 */
#include "weapons_data/BinaryReaderWriterExtensions.h"

#include <cstring>

// The flag is tested first, so after one failure every later request fails too, even if enough
// bytes remain.
bool BinaryReader::Need(size_t n) {
    if (m_Error || remaining() < n) {
        m_Error = true;
        return false;
    }
    return true;
}

int32_t BinaryReader::ReadInt32() {
    if (!Need(4)) return 0;
    uint32_t v = 0;
    // Widening before the shift keeps a high top byte out of a signed int's sign bit. Bytes 2C 01
    // 00 00 give 44 + 256 = 300 on any host.
    for (int i = 0; i < 4; ++i) v |= static_cast<uint32_t>(m_Bytes[m_Pos++]) << (8 * i);
    return static_cast<int32_t>(v);
}

float BinaryReader::ReadSingle() {
    const int32_t bits = ReadInt32();
    float f = 0;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

std::string BinaryReader::ReadString() {
    uint32_t len = 0;
    for (int shift = 0;; shift += 7) {
        // Shifts run 0, 7, 14, 21, 28; a sixth length byte would shift past the 32 bits of len. AC
        // 02 decodes as 44 + (2 << 7) = 300.
        if (shift > 28 || !Need(1)) {
            m_Error = true;
            return {};
        }
        const uint8_t b = m_Bytes[m_Pos++];
        len |= static_cast<uint32_t>(b & 0x7f) << shift;
        if (!(b & 0x80)) break;
    }
    // Checked before the string is built, so a damaged length cannot cause a huge allocation.
    if (!Need(len)) return {};
    std::string s(reinterpret_cast<const char*>(m_Bytes.data() + m_Pos), len);
    m_Pos += len;
    return s;
}

void BinaryWriter::Write(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(u >> (8 * i)));
}

void BinaryWriter::Write(float v) {
    int32_t bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    Write(bits);
}

void BinaryWriter::Write(const std::string& s) {
    auto len = static_cast<uint32_t>(s.size());
    // The body runs at least once, so an empty string still writes a single 0 byte, which
    // ReadString needs.
    do {
        uint8_t b = len & 0x7f;
        len >>= 7;
        if (len) b |= 0x80;
        bytes.push_back(b);
    } while (len);
    bytes.insert(bytes.end(), s.begin(), s.end());
}

Vector2 BinaryReaderWriterExtensions::ReadVector2(BinaryReader& r) {
    Vector2 v;
    v.x = r.ReadSingle();
    v.y = r.ReadSingle();
    return v;
}

Vector3 BinaryReaderWriterExtensions::ReadVector3(BinaryReader& r) {
    Vector3 v;
    v.x = r.ReadSingle();
    v.y = r.ReadSingle();
    v.z = r.ReadSingle();
    return v;
}

namespace {

// A count that the bytes left can hold; anything else marks the input damaged.
size_t ArrayCount(BinaryReader& r) {
    const int32_t n = r.ReadInt32();
    if (r.error()) return 0;
    // Elements of both array types take four bytes: with 10 bytes left, a count of 2 passes and 3
    // fails. Dividing avoids overflow in n * 4.
    if (n < 0 || static_cast<size_t>(n) > r.remaining() / 4) {
        r.Fail();
        return 0;
    }
    return static_cast<size_t>(n);
}

}  // namespace

std::vector<int32_t> BinaryReaderWriterExtensions::ReadInt32Array(BinaryReader& r) {
    std::vector<int32_t> a(ArrayCount(r));
    for (auto& v : a) v = r.ReadInt32();
    return a;
}

std::vector<float> BinaryReaderWriterExtensions::ReadSingleArray(BinaryReader& r) {
    std::vector<float> a(ArrayCount(r));
    for (auto& v : a) v = r.ReadSingle();
    return a;
}

void BinaryReaderWriterExtensions::Write(BinaryWriter& w, const Vector2& v) {
    w.Write(v.x);
    w.Write(v.y);
}

void BinaryReaderWriterExtensions::Write(BinaryWriter& w, const Vector3& v) {
    w.Write(v.x);
    w.Write(v.y);
    w.Write(v.z);
}

void BinaryReaderWriterExtensions::Write(BinaryWriter& w, std::span<const int32_t> a) {
    w.Write(static_cast<int32_t>(a.size()));
    for (int32_t v : a) w.Write(v);
}

void BinaryReaderWriterExtensions::Write(BinaryWriter& w, std::span<const float> a) {
    w.Write(static_cast<int32_t>(a.size()));
    for (float v : a) w.Write(v);
}
