// The one binary codec of the client. Every protocol builds its outgoing frames in the single static
// send buffer and parses incoming frames through the single static read cursor; files use the same
// primitives (the caller-buffer writer and the read cursor). Main thread only; the Decode/Encode
// helpers are stateless and safe anywhere.
//
// Frame: byte 0 protocol marker, byte 1 message id, bytes 2-3 total length (header included, u16
// little-endian), payload from byte 4. Integers and floats little-endian, texts UTF-8 ending in 0.
//
// Bounds: reads never pass `readlen` (a fixed-size read that would gives 0 and sets the sticky
// `readerror`). Writes never pass the end of their buffer: a write that would sets the sticky
// `writeerror` and writes nothing; from then on the frame or payload is abandoned (further writes do
// nothing, END_WRITE leaves the header alone and WRITE_LEN() is 0, so no part of it can be sent).
// Callers of the caller-buffer writer test WRITE_ERROR() before storing what they built.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

class NET {
public:
    NET() = delete;

    static constexpr int SENDBUFFER_SIZE = 8193;

    static constexpr float COORDMAX = 256.0f;
    static constexpr float COORDRES = 256.0f;  // steps per unit of a coordinate
    static constexpr float COORDCOEF = 1.0f / COORDRES;

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();
    inline static std::array<uint8_t, SENDBUFFER_SIZE> sendbuffer{};
    inline static int writepos = 0;  // shared by the send-buffer and the caller-buffer writer
    inline static bool writeerror = false;
    inline static const std::string default_string{};
    inline static std::span<uint8_t> b{};  // the caller's buffer of the caller-buffer writer

    inline static std::span<const uint8_t> readbuffer{};
    inline static int readlen = 0;  // readable bytes (the frame's length), never more than the buffer
    inline static int readpos = 0;
    inline static bool readerror = false;
    inline static int i_coord = 0;
    inline static float f_coord = 0.0f;

    // --- writing into the send buffer
    static void BEGIN_WRITE(uint8_t proto, uint8_t id);
    // The same with a message id of one of the protocol enumerations (net/MessageIds.h).
    template <typename Id>
    requires std::is_enum_v<Id> && std::is_same_v<std::underlying_type_t<Id>, uint8_t>
    static void BEGIN_WRITE(uint8_t proto, Id id) { BEGIN_WRITE(proto, static_cast<uint8_t>(id)); }
    static void BEGIN_WRITE();           // a raw payload from byte 0, no header
    static void WRITE_BYTE(int value);   // the low 8 bits
    static void WRITE_SHORT(int value);  // the low 16 bits
    static void WRITE_LONG(int32_t value);
    static void WRITE_ULONG(uint32_t value);
    static void WRITE_FLOAT(float value);
    static void WRITE_STRING(std::string_view text);
    static void WRITE_STRING(const char* text);  // null writes `default_string`
    static int WRITE_LEN();                      // 0 once the frame was abandoned
    static void END_WRITE();
    static std::span<uint8_t> WRITE_DATA();  // the send buffer itself
    static bool WRITE_ERROR();

    // --- writing into a caller's buffer
    static void _BEGIN_WRITE(std::span<uint8_t> buffer, int offset);
    static void _WRITE_BYTE(int value);
    static void _WRITE_SHORT(int value);
    static void _WRITE_FLOAT(float value);
    static void _WRITE_LONG(int32_t value);
    static int _WRITE_LEN();

    // --- reading; `len` is clamped to the buffer's size
    static void BEGIN_READ(std::span<const uint8_t> buffer, int len, int startpos);
    static int READ_BYTE();
    static int READ_SHORT();
    static int32_t READ_LONG();
    static float READ_FLOAT();
    static float READ_COORD();
    static std::string READ_STRING();  // malformed UTF-8 comes out as U+FFFD
    static bool READ_ERROR();
    static int READ_POS();
    static void READ_POS_SET(int pos);

    // --- stateless conversions; a position whose bytes are not all inside the buffer gives 0
    static int DecodeShort(std::span<const uint8_t> buffer, int pos);
    static int32_t DecodeInteger(std::span<const uint8_t> buffer, int pos);
    static uint32_t DecodeUInteger(std::span<const uint8_t> buffer, int pos);
    static float DecodeSingle(std::span<const uint8_t> buffer, int pos);
    static std::array<uint8_t, 2> EncodeShort(int value);
    static std::array<uint8_t, 4> EncodeInteger(int32_t value);
    static std::array<uint8_t, 4> EncodeInteger(uint32_t value);
    static std::array<uint8_t, 4> EncodeFloat(float value);

private:
    static void Put(std::span<uint8_t> target, const uint8_t* bytes, int n);
    static const uint8_t* Take(int n);
};
