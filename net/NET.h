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

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    // The same text into a string the caller keeps, reusing its storage.
    static void READ_STRING(std::string& out);
    // The same text as a view, for readers that look at a text without keeping it: into the frame
    // when the text needs no replacing, else into the codec's own buffer. Valid while the frame is,
    // and until the next READ_STRING_VIEW.
    static std::string_view READ_STRING_VIEW();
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
    // The text at the read position up to its 0 (or the frame's end), moving past the 0: where it
    // starts, its length, and whether every byte is ASCII.
    struct Text {
        const uint8_t* p = nullptr;
        int n = 0;
        bool ascii = true;
    };
    static Text ScanText();
    // A text with bytes above 0x7F as a view: itself when well-formed UTF-8, else decoded.
    static std::string_view NonAsciiView(const uint8_t* p, int n);
};

// --- the hot primitives, inline: a frame is built and parsed through dozens of them

inline void NET::Put(std::span<uint8_t> target, const uint8_t* bytes, int n) {
    if (writeerror) return;
    if (writepos < 0 || static_cast<size_t>(writepos) + static_cast<size_t>(n) > target.size()) {
        writeerror = true;
        return;
    }
    if (n > 0) std::memcpy(target.data() + writepos, bytes, static_cast<size_t>(n));
    writepos += n;
}

inline const uint8_t* NET::Take(int n) {
    // Written so that no sum can overflow, whatever READ_POS_SET was given.
    if (readpos < 0 || readpos > readlen - n) [[unlikely]] {
        readerror = true;
        return nullptr;
    }
    const uint8_t* p = readbuffer.data() + readpos;
    readpos += n;
    return p;
}

inline NET::Text NET::ScanText() {
    Text t;
    if (readpos < 0) return t;
    const int s = readpos;
    const uint8_t* data = readbuffer.data();
    const uint8_t* p = data + s;
    const uint8_t* end = data + std::max(readlen, s);
    // Find the 0 and see whether any byte is not ASCII in the same pass.
    uint64_t high = 0;
    bool found = false;
#if defined(__SSE2__)
    // Sixteen at a time: most texts end within the first step.
    while (end - p >= 16) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const unsigned zero =
            static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(v, _mm_setzero_si128())));
        const unsigned top = static_cast<unsigned>(_mm_movemask_epi8(v));
        if (zero) {
            const int n = std::countr_zero(zero);
            high |= (top & ((1u << n) - 1)) ? 0x80 : 0;
            p += n;
            found = true;
            break;
        }
        high |= top ? 0x80 : 0;
        p += 16;
    }
#endif
    // Then eight at a time, then one.
    if (!found && std::endian::native == std::endian::little) {
        constexpr uint64_t kOnes = 0x0101010101010101ull, kHighs = 0x8080808080808080ull;
        while (end - p >= 8) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            // The lowest flagged byte is the first 0 (flags above it may be false).
            const uint64_t zero = (w - kOnes) & ~w & kHighs;
            if (zero) {
                const int n = std::countr_zero(zero) / 8;
                high |= n ? w & ((uint64_t{1} << (8 * n)) - 1) : 0;
                p += n;
                found = true;
                break;
            }
            high |= w;
            p += 8;
        }
    }
    if (!found)
        for (; p < end && *p != 0; ++p) high |= *p;
    readpos = static_cast<int>(p - data);
    const int k = readpos - s;
    // Past the 0; after a text that ran to the end of the frame this is readlen + 1, so the next
    // fixed-size read fails.
    if (readpos < std::numeric_limits<int>::max()) ++readpos;
    if (k <= 0) return t;
    t.p = data + s;
    t.n = k;
    t.ascii = (high & 0x8080808080808080ull) == 0;
    return t;
}

inline std::string_view NET::READ_STRING_VIEW() {
    const Text t = ScanText();
    if (t.ascii) return std::string_view(reinterpret_cast<const char*>(t.p), static_cast<size_t>(t.n));
    return NonAsciiView(t.p, t.n);
}

inline std::array<uint8_t, 2> NET::EncodeShort(int value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

inline std::array<uint8_t, 4> NET::EncodeInteger(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

inline std::array<uint8_t, 4> NET::EncodeInteger(int32_t value) {
    return EncodeInteger(static_cast<uint32_t>(value));
}

inline std::array<uint8_t, 4> NET::EncodeFloat(float value) {
    return EncodeInteger(std::bit_cast<uint32_t>(value));
}

inline void NET::WRITE_BYTE(int value) {
    const uint8_t v = static_cast<uint8_t>(value);
    Put(sendbuffer, &v, 1);
}
inline void NET::WRITE_SHORT(int value) {
    Put(sendbuffer, EncodeShort(value).data(), 2);
}
inline void NET::WRITE_LONG(int32_t value) {
    Put(sendbuffer, EncodeInteger(value).data(), 4);
}
inline void NET::WRITE_ULONG(uint32_t value) {
    Put(sendbuffer, EncodeInteger(value).data(), 4);
}
inline void NET::WRITE_FLOAT(float value) {
    Put(sendbuffer, EncodeFloat(value).data(), 4);
}
inline int NET::WRITE_LEN() {
    return writeerror ? 0 : writepos;
}

inline int NET::READ_BYTE() {
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
}
inline int NET::READ_SHORT() {
    const uint8_t* p = Take(2);
    return p ? (p[0] | p[1] << 8) : 0;
}
inline int32_t NET::READ_LONG() {
    const uint8_t* p = Take(4);
    return p ? static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                    static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24)
             : 0;
}
inline float NET::READ_FLOAT() {
    return std::bit_cast<float>(READ_LONG());
}
inline float NET::READ_COORD() {
    i_coord = READ_SHORT();
    f_coord = static_cast<float>(i_coord) * COORDCOEF;
    return f_coord;
}
inline bool NET::READ_ERROR() {
    return readerror;
}
inline int NET::READ_POS() {
    return readpos;
}
inline void NET::READ_POS_SET(int pos) {
    readpos = pos;
}

inline void NET::BEGIN_WRITE(uint8_t proto, uint8_t id) {
    sendbuffer[0] = proto;
    sendbuffer[1] = id;
    writepos = 4;
    writeerror = false;
}

inline void NET::WRITE_STRING(std::string_view text) {
    if (writeerror) return;
    // The text and its 0 go in together or not at all.
    const size_t n = text.size();
    if (writepos < 0 || static_cast<size_t>(writepos) + n + 1 > sendbuffer.size()) {
        writeerror = true;
        return;
    }
    uint8_t* at = sendbuffer.data() + writepos;
    const uint8_t* from = reinterpret_cast<const uint8_t*>(text.data());
    // Short texts as two overlapping fixed-size copies.
    if (n >= 8 && n <= 16) {
        std::memcpy(at, from, 8);
        std::memcpy(at + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        std::memcpy(at, from, 4);
        std::memcpy(at + n - 4, from + n - 4, 4);
    } else if (n > 0) {
        std::memcpy(at, from, n);
    }
    at[n] = 0;
    writepos += static_cast<int>(n) + 1;
}

inline void NET::WRITE_STRING(const char* text) {
    WRITE_STRING(text != nullptr ? std::string_view(text) : std::string_view(default_string));
}

inline void NET::END_WRITE() {
    if (writeerror) return;
    const int w = writepos;
    writepos = 2;
    WRITE_SHORT(w);
    writepos = w;
}

inline std::span<uint8_t> NET::WRITE_DATA() {
    return sendbuffer;
}

inline void NET::BEGIN_READ(std::span<const uint8_t> buffer, int len, int startpos) {
    readbuffer = buffer;
    readlen =
        len < 0 ? 0 : (static_cast<size_t>(len) > buffer.size() ? static_cast<int>(buffer.size()) : len);
    readpos = startpos;
    readerror = false;
}
