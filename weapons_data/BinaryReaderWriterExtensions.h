// Little-endian byte cursors for the built-in caches and the encodings they share: vectors as
// float32 components, arrays as an int32 count and that many values, strings as a 7-bit varint
// byte length and UTF-8 bytes. The reader is bounded: a read past the end, a negative count or a
// length beyond the bytes left sets its sticky error flag and yields zeros or empty values.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/EngineNames.h"

class BinaryReader {
public:
    explicit BinaryReader(std::span<const uint8_t> bytes) : m_Bytes(bytes) {}

    bool error() const { return m_Error; }
    size_t remaining() const { return m_Bytes.size() - m_Pos; }
    // Marks the input as damaged (for checks the caller makes itself).
    void Fail() { m_Error = true; }

    int32_t ReadInt32();
    float ReadSingle();
    std::string ReadString();

private:
    bool Need(size_t n);

    std::span<const uint8_t> m_Bytes;
    size_t m_Pos = 0;
    bool m_Error = false;
};

class BinaryWriter {
public:
    std::vector<uint8_t> bytes;

    void Write(int32_t v);
    void Write(float v);
    void Write(const std::string& s);
};

class BinaryReaderWriterExtensions {
public:
    BinaryReaderWriterExtensions() = delete;

    static Vector2 ReadVector2(BinaryReader& r);
    static Vector3 ReadVector3(BinaryReader& r);
    static std::vector<int32_t> ReadInt32Array(BinaryReader& r);
    static std::vector<float> ReadSingleArray(BinaryReader& r);

    static void Write(BinaryWriter& w, const Vector2& v);
    static void Write(BinaryWriter& w, const Vector3& v);
    static void Write(BinaryWriter& w, std::span<const int32_t> a);
    static void Write(BinaryWriter& w, std::span<const float> a);
};
