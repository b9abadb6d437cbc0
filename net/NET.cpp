/*
 * Holds the parts of the frame codec that are not inline: the state reset, the UTF-8 check and
 * repair, the positional decoders and the writer for a caller's buffer. Both writers share
 * `writepos` and `writeerror`, so a payload in a caller's buffer has to be finished before a frame
 * is begun in the send buffer, and the other way round. A text read runs through ScanText, then
 * WellFormedUtf8 if it has non-ASCII bytes, and reaches DecodeUtf8 only when that check fails.
 */
#include "net/NET.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

void NET::ResetStatic() {
    sendbuffer.fill(0);
    writepos = 0;
    writeerror = false;
    // Dropping both spans keeps later calls from reaching a buffer of the earlier run.
    b = {};
    readbuffer = {};
    readlen = readpos = 0;
    readerror = false;
    i_coord = 0;
    f_coord = 0.0f;
}

namespace {

constexpr char kReplacement[] = "\xEF\xBF\xBD";  // U+FFFD

// A text of n bytes; short ones as two overlapping fixed-size copies.
std::string CopyText(const uint8_t* p, int n) {
    return std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
}

// Whether the text is well-formed UTF-8 (no overlong forms, surrogates or code points above
// U+10FFFF), the common case that needs no replacing.
bool WellFormedUtf8(const uint8_t* s, int n) {
    int i = 0;
    while (i < n) {
        const uint8_t c = s[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        // Starts at C2 because C0 and C1 could only begin overlong forms of ASCII.
        if (c >= 0xC2 && c <= 0xDF) {
            if (i + 1 >= n || (s[i + 1] & 0xC0) != 0x80) return false;
            i += 2;
            continue;
        }
        int need;
        uint8_t lo = 0x80, hi = 0xBF;
        if (c >= 0xE0 && c <= 0xEF) {
            need = 2;
            // Only the second byte has a narrowed range: E0 80 80 would be an overlong 0, so E0
            // needs at least A0 next.
            if (c == 0xE0) lo = 0xA0;
            if (c == 0xED) hi = 0x9F;
        } else if (c >= 0xF0 && c <= 0xF4) {
            need = 3;
            if (c == 0xF0) lo = 0x90;
            if (c == 0xF4) hi = 0x8F;
        } else {
            return false;
        }
        // The sequence's last byte is at i + need, so a text cut off in the middle fails here
        // before any byte past n is read.
        if (i + need >= n) return false;
        if (s[i + 1] < lo || s[i + 1] > hi) return false;
        for (int k = 2; k <= need; ++k)
            if ((s[i + k] & 0xC0) != 0x80) return false;
        i += need + 1;
    }
    return true;
}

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
            // The loop steps j once more after the failing byte. With E2 82 41, j ends at i + 3
            // and goes back to i + 2, so E2 82 becomes one U+FFFD and 41 is read again as a
            // letter. A stray byte never enters the loop and j is already i + 1.
            if (need > 0) --j;  // the byte that broke the sequence starts over
            flush(i);
            out += kReplacement;
            run = j;
        }
        i = j;
    }
    // Every replacement sets `run` to at least 1, so 0 means none was made.
    if (run == 0) return CopyText(s, n);  // nothing to replace
    flush(n);
    return out;
}

uint32_t Load32(const uint8_t* p) {
    // Each byte is widened before its shift, since a byte of 0x80 or more shifted by 24 would not
    // fit an int. Working by bytes also needs no alignment.
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}

bool Inside(std::span<const uint8_t> buffer, int pos, int n) {
    // The sign is tested first because a negative position would turn into a huge size_t; the sum
    // is made in size_t so it cannot overflow an int.
    return pos >= 0 && static_cast<size_t>(pos) + static_cast<size_t>(n) <= buffer.size();
}

}  // namespace

// --- conversions

int NET::DecodeShort(std::span<const uint8_t> buffer, int pos) {
    if (!Inside(buffer, pos, 2)) return 0;
    // The result is 0 to 65535, never negative: the bytes FF FF give 65535.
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

// --- writing

void NET::BEGIN_WRITE() {
    // The payload starts where a header would be, so END_WRITE must not follow: it would put the
    // length over bytes 2 and 3.
    writepos = 0;
    writeerror = false;
}

bool NET::WRITE_ERROR() {
    return writeerror;
}

void NET::_BEGIN_WRITE(std::span<uint8_t> buffer, int offset) {
    b = buffer;
    // The offset is not checked here; Put tests it at the first write and sets `writeerror` if it
    // is negative or too far. Only a span is kept, so the buffer must outlive the writes.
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
    // Counts from the start of the buffer, offset included: offset 4 and one long give 8. Unlike
    // WRITE_LEN it does not fall to 0 after an error.
    return writepos;
}

// --- reading

std::string NET::READ_STRING() {
    const Text t = ScanText();
    if (t.n == 0) return {};
    return t.ascii || WellFormedUtf8(t.p, t.n) ? CopyText(t.p, t.n) : DecodeUtf8(t.p, t.n);
}

void NET::READ_STRING(std::string& out) {
    const Text t = ScanText();
    if (t.ascii || WellFormedUtf8(t.p, t.n))
        out.assign(reinterpret_cast<const char*>(t.p), static_cast<size_t>(t.n));
    else
        out = DecodeUtf8(t.p, t.n);
}

std::string_view NET::NonAsciiView(const uint8_t* p, int n) {
    if (WellFormedUtf8(p, n))
        return std::string_view(reinterpret_cast<const char*>(p), static_cast<size_t>(n));
    // Static so that the returned view outlives the call.
    static std::string decoded;
    decoded = DecodeUtf8(p, n);
    return decoded;
}
