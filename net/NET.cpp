#include "net/NET.h"

#include <bit>
#include <cstring>
#include <limits>

void NET::ResetStatic() {
    sendbuffer.fill(0);
    writepos = 0;
    writeerror = false;
    b = {};
    readbuffer = {};
    readlen = readpos = 0;
    readerror = false;
    i_coord = 0;
    f_coord = 0.0f;
}

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// Copies UTF-8 text, replacing every ill-formed sequence (the longest prefix of a sequence that
// could still have been valid, or a single stray byte) with U+FFFD.
std::string DecodeUtf8(const uint8_t* s, int n) {
    std::string out;
    int run = 0;  // start of the valid bytes not yet copied
    int i = 0;
    const auto flush = [&](int end) {
        out.append(reinterpret_cast<const char*>(s + run), static_cast<size_t>(end - run));
    };
    while (i < n) {
        const uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int need = 0;
        uint8_t lo = 0x80, hi = 0xBF;  // the allowed range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            need = 1;
        } else if (c == 0xE0) {
            need = 2, lo = 0xA0;
        } else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) {
            need = 2;
        } else if (c == 0xED) {
            need = 2, hi = 0x9F;  // no surrogates
        } else if (c == 0xF0) {
            need = 3, lo = 0x90;
        } else if (c >= 0xF1 && c <= 0xF3) {
            need = 3;
        } else if (c == 0xF4) {
            need = 3, hi = 0x8F;  // nothing above U+10FFFF
        }
        int j = i + 1;
        bool ok = need > 0;
        for (int k = 0; ok && k < need; ++k, ++j) {
            const uint8_t min = k == 0 ? lo : 0x80, max = k == 0 ? hi : 0xBF;
            if (j >= n || s[j] < min || s[j] > max) ok = false;
        }
        if (!ok) {
            if (need > 0) --j;  // the byte that broke the sequence starts over
            flush(i);
            out += kReplacement;
            run = j;
        }
        i = j;
    }
    flush(n);
    return out;
}

uint32_t Load32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool Inside(std::span<const uint8_t> buffer, int pos, int n) {
    return pos >= 0 && static_cast<size_t>(pos) + static_cast<size_t>(n) <= buffer.size();
}

}  // namespace

// --- conversions

int NET::DecodeShort(std::span<const uint8_t> buffer, int pos) {
    if (!Inside(buffer, pos, 2)) return 0;
    return buffer[pos] | buffer[pos + 1] << 8;
}

int32_t NET::DecodeInteger(std::span<const uint8_t> buffer, int pos) {
    return static_cast<int32_t>(DecodeUInteger(buffer, pos));
}

uint32_t NET::DecodeUInteger(std::span<const uint8_t> buffer, int pos) {
    if (!Inside(buffer, pos, 4)) return 0;
    return Load32(buffer.data() + pos);
}

float NET::DecodeSingle(std::span<const uint8_t> buffer, int pos) {
    return std::bit_cast<float>(DecodeUInteger(buffer, pos));
}

std::array<uint8_t, 2> NET::EncodeShort(int value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

std::array<uint8_t, 4> NET::EncodeInteger(int32_t value) {
    return EncodeInteger(static_cast<uint32_t>(value));
}

std::array<uint8_t, 4> NET::EncodeInteger(uint32_t value) {
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

std::array<uint8_t, 4> NET::EncodeFloat(float value) {
    return EncodeInteger(std::bit_cast<uint32_t>(value));
}

// --- writing

void NET::Put(std::span<uint8_t> target, const uint8_t* bytes, int n) {
    if (writeerror) return;
    if (writepos < 0 || static_cast<size_t>(writepos) + static_cast<size_t>(n) > target.size()) {
        writeerror = true;
        return;
    }
    if (n > 0) std::memcpy(target.data() + writepos, bytes, static_cast<size_t>(n));
    writepos += n;
}

void NET::BEGIN_WRITE(uint8_t proto, uint8_t id) {
    sendbuffer[0] = proto;
    sendbuffer[1] = id;
    writepos = 4;
    writeerror = false;
}

void NET::BEGIN_WRITE() {
    writepos = 0;
    writeerror = false;
}

void NET::WRITE_BYTE(int value) {
    const uint8_t v = static_cast<uint8_t>(value);
    Put(sendbuffer, &v, 1);
}

void NET::WRITE_SHORT(int value) {
    Put(sendbuffer, EncodeShort(value).data(), 2);
}
void NET::WRITE_LONG(int32_t value) {
    Put(sendbuffer, EncodeInteger(value).data(), 4);
}
void NET::WRITE_ULONG(uint32_t value) {
    Put(sendbuffer, EncodeInteger(value).data(), 4);
}
void NET::WRITE_FLOAT(float value) {
    Put(sendbuffer, EncodeFloat(value).data(), 4);
}

void NET::WRITE_STRING(std::string_view text) {
    // The text and its 0 go in together or not at all.
    if (!writeerror &&
        (writepos < 0 || static_cast<size_t>(writepos) + text.size() + 1 > sendbuffer.size())) {
        writeerror = true;
        return;
    }
    Put(sendbuffer, reinterpret_cast<const uint8_t*>(text.data()), static_cast<int>(text.size()));
    WRITE_BYTE(0);
}

void NET::WRITE_STRING(const char* text) {
    WRITE_STRING(text != nullptr ? std::string_view(text) : std::string_view(default_string));
}

int NET::WRITE_LEN() {
    return writeerror ? 0 : writepos;
}

void NET::END_WRITE() {
    if (writeerror) return;
    const int w = writepos;
    writepos = 2;
    WRITE_SHORT(w);
    writepos = w;
}

std::span<uint8_t> NET::WRITE_DATA() {
    return sendbuffer;
}

bool NET::WRITE_ERROR() {
    return writeerror;
}

void NET::_BEGIN_WRITE(std::span<uint8_t> buffer, int offset) {
    b = buffer;
    writepos = offset;
    writeerror = false;
}

void NET::_WRITE_BYTE(int value) {
    const uint8_t v = static_cast<uint8_t>(value);
    Put(b, &v, 1);
}

void NET::_WRITE_SHORT(int value) {
    Put(b, EncodeShort(value).data(), 2);
}
void NET::_WRITE_FLOAT(float value) {
    Put(b, EncodeFloat(value).data(), 4);
}
void NET::_WRITE_LONG(int32_t value) {
    Put(b, EncodeInteger(value).data(), 4);
}

int NET::_WRITE_LEN() {
    return writepos;
}

// --- reading

void NET::BEGIN_READ(std::span<const uint8_t> buffer, int len, int startpos) {
    readbuffer = buffer;
    readlen =
        len < 0 ? 0 : (static_cast<size_t>(len) > buffer.size() ? static_cast<int>(buffer.size()) : len);
    readpos = startpos;
    readerror = false;
}

const uint8_t* NET::Take(int n) {
    // Written so that no sum can overflow, whatever READ_POS_SET was given.
    if (readpos < 0 || readpos > readlen - n) {
        readerror = true;
        return nullptr;
    }
    const uint8_t* p = readbuffer.data() + readpos;
    readpos += n;
    return p;
}

int NET::READ_BYTE() {
    const uint8_t* p = Take(1);
    return p ? p[0] : 0;
}

int NET::READ_SHORT() {
    const uint8_t* p = Take(2);
    return p ? (p[0] | p[1] << 8) : 0;
}

int32_t NET::READ_LONG() {
    const uint8_t* p = Take(4);
    return p ? static_cast<int32_t>(Load32(p)) : 0;
}

float NET::READ_FLOAT() {
    const uint8_t* p = Take(4);
    return p ? std::bit_cast<float>(Load32(p)) : 0.0f;
}

float NET::READ_COORD() {
    i_coord = READ_SHORT();
    f_coord = static_cast<float>(i_coord) * COORDCOEF;
    return f_coord;
}

std::string NET::READ_STRING() {
    if (readpos < 0) return {};
    const int s = readpos;
    while (readpos < readlen && readbuffer[readpos] != 0) ++readpos;
    const int k = readpos - s;
    // Past the 0; after a text that ran to the end of the frame this is readlen + 1, so the next
    // fixed-size read fails.
    if (readpos < std::numeric_limits<int>::max()) ++readpos;
    if (k <= 0) return {};
    return DecodeUtf8(readbuffer.data() + s, k);
}

bool NET::READ_ERROR() {
    return readerror;
}
int NET::READ_POS() {
    return readpos;
}
void NET::READ_POS_SET(int pos) {
    readpos = pos;
}
