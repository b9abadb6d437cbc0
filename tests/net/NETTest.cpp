/*
 * Checks the byte-level writer and reader of NET against expected bytes: how numbers and texts are
 * encoded, and what happens at the edges of a frame or buffer. Position and error flag live in NET
 * itself, so a case starts with BEGIN_WRITE or BEGIN_READ, runs its calls, and is then judged by
 * the flag, the position and the bytes. The first test takes tables of cases and then round trips,
 * the second the end of the buffer, and the third texts at shifting offsets and lengths.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "net/NET.h"

namespace {

using Bytes = std::vector<uint8_t>;

Bytes Written() {
    const auto d = NET::WRITE_DATA();
    return Bytes(d.begin(), d.begin() + NET::WRITE_LEN());
}

Bytes Utf8(std::string_view s) {
    return Bytes(s.begin(), s.end());
}

}  // namespace

TEST(NET, EdgeCases) {
    struct WriteCase {
        const char* name;
        std::function<void()> write;
        Bytes expected;
    };
    // BEGIN_WRITE() starts at byte 0 with no header, while BEGIN_WRITE(245, id) leaves four bytes
    // for one, so those cases need END_WRITE to fill in the length. Narrow writes drop the high
    // bits: 70000 is 0x11170 and leaves 0x70, 0x11; 300 leaves 300 - 256 = 44.
    const WriteCase writes[] = {
        {"empty frame: header only", [] { NET::BEGIN_WRITE(245, 16), NET::END_WRITE(); }, {245, 16, 4, 0}},
        {"missing text",
         [] { NET::BEGIN_WRITE(), NET::WRITE_STRING(static_cast<const char*>(nullptr)); },
         {0}},
        {"empty text", [] { NET::BEGIN_WRITE(), NET::WRITE_STRING(std::string()); }, {0}},
        {"short keeps the low 16 bits", [] { NET::BEGIN_WRITE(), NET::WRITE_SHORT(70000); }, {0x70, 0x11}},
        {"byte keeps the low 8 bits",
         [] { NET::BEGIN_WRITE(), NET::WRITE_BYTE(300), NET::WRITE_BYTE(-1); },
         {44, 255}},
        {"long and ulong",
         [] { NET::BEGIN_WRITE(), NET::WRITE_LONG(-2), NET::WRITE_ULONG(0xDEADBEEF); },
         {0xFE, 0xFF, 0xFF, 0xFF, 0xEF, 0xBE, 0xAD, 0xDE}},
        {"float", [] { NET::BEGIN_WRITE(), NET::WRITE_FLOAT(1.5f); }, {0x00, 0x00, 0xC0, 0x3F}},
        {"frame with payload",
         [] {
             // The length of 10 is 4 for the header, 1 for the byte, 2 for the short and 3 for the
             // text with its closing 0; 513 is 0x0201 and so goes out as 1, 2.
             NET::BEGIN_WRITE(245, 7);
             NET::WRITE_BYTE(1);
             NET::WRITE_SHORT(513);
             NET::WRITE_STRING("ab");
             NET::END_WRITE();
         },
         {245, 7, 10, 0, 1, 1, 2, 'a', 'b', 0}},
        {"multi-byte text, no byte-order mark",
         [] { NET::BEGIN_WRITE(), NET::WRITE_STRING("ç"); },
         {0xC3, 0xA7, 0}},
    };
    for (const auto& c : writes) {
        SCOPED_TRACE(c.name);
        c.write();
        EXPECT_FALSE(NET::WRITE_ERROR());
        EXPECT_EQ(Written(), c.expected);
    }

    struct ReadCase {
        const char* name;
        Bytes frame;
        int len;
        std::function<void()> check;
    };
    const ReadCase reads[] = {
        {"short and byte are unsigned",
         {0xFF, 0xFF, 0xF5},
         3,
         [] {
             EXPECT_EQ(NET::READ_SHORT(), 65535);
             EXPECT_EQ(NET::READ_BYTE(), 245);
             EXPECT_FALSE(NET::READ_ERROR());
         }},
        {"long and float",
         {0xFE, 0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xC0, 0x3F},
         8,
         [] {
             EXPECT_EQ(NET::READ_LONG(), -2);
             EXPECT_EQ(NET::READ_FLOAT(), 1.5f);
         }},
        {"coordinates",
         {0x00, 0x80, 0xFF, 0xFF},
         4,
         [] {
             // A coordinate is an unsigned 16-bit value divided by 256: 0x8000 is 32768 and gives
             // 128, 0xFFFF gives 65535 / 256 = 255.99609375. The raw number stays in i_coord and
             // the scaled one in f_coord.
             EXPECT_EQ(NET::READ_COORD(), 128.0f);
             EXPECT_EQ(NET::i_coord, 32768);
             EXPECT_EQ(NET::READ_COORD(), 255.99609375f);
             EXPECT_EQ(NET::f_coord, 255.99609375f);
         }},
        {"a read of exactly the remaining bytes succeeds",
         {1, 0, 0, 0},
         4,
         [] {
             EXPECT_EQ(NET::READ_LONG(), 1);
             EXPECT_FALSE(NET::READ_ERROR());
             EXPECT_EQ(NET::READ_BYTE(), 0);
             EXPECT_TRUE(NET::READ_ERROR());
         }},
        {"a short read gives 0, keeps the cursor, and the error sticks",
         {1, 2, 3},
         3,
         [] {
             EXPECT_EQ(NET::READ_LONG(), 0);
             EXPECT_TRUE(NET::READ_ERROR());
             EXPECT_EQ(NET::READ_POS(), 0);
             // The failed long took nothing, so this byte read still finds the 1 at position 0.
             // Its success doesn't clear the flag, so one check after several reads is enough to
             // catch a failure among them.
             EXPECT_EQ(NET::READ_BYTE(), 1);
             EXPECT_TRUE(NET::READ_ERROR());
         }},
        {"bytes past the frame length are never read",
         {7, 9, 9, 9},
         1,
         [] {
             EXPECT_EQ(NET::READ_BYTE(), 7);
             EXPECT_EQ(NET::READ_BYTE(), 0);
             EXPECT_TRUE(NET::READ_ERROR());
             // A nonzero value is put in first to show that the failed coordinate read sets
             // i_coord to 0 and doesn't leave the earlier one.
             NET::i_coord = 5;
             EXPECT_EQ(NET::READ_COORD(), 0.0f);
             EXPECT_EQ(NET::i_coord, 0);
         }},
        {"a length beyond the buffer reads only the buffer",
         {1},
         100,
         [] {
             EXPECT_EQ(NET::READ_BYTE(), 1);
             EXPECT_EQ(NET::READ_SHORT(), 0);
             EXPECT_TRUE(NET::READ_ERROR());
         }},
        {"empty text",
         {0, 5},
         2,
         [] {
             EXPECT_EQ(NET::READ_STRING(), "");
             EXPECT_EQ(NET::READ_POS(), 1);
             EXPECT_EQ(NET::READ_BYTE(), 5);
         }},
        {"a text running to the end of the frame",
         {'a', 'b', 'c', 'X'},
         3,
         [] {
             EXPECT_EQ(NET::READ_STRING(), "abc");
             EXPECT_FALSE(NET::READ_ERROR());
             // No 0 lies within the three bytes, so the frame's end closes the text and X stays
             // out. The cursor still steps over a 0 that isn't there, to 4, one past the length of
             // 3; that is why the next byte read fails.
             EXPECT_EQ(NET::READ_POS(), 4);
             EXPECT_EQ(NET::READ_BYTE(), 0);
             EXPECT_TRUE(NET::READ_ERROR());
             EXPECT_EQ(NET::READ_STRING(), "");
         }},
        {"malformed UTF-8 becomes U+FFFD",
         {'a', 0xFF, 0xC3, 'b', 0xC0, 0x80, 0xED, 0xA0, 0x80, 0xF4, 0x90, 0x80, 0x80, 0xE2, 0x82, 0},
         16,
         [] {
             // Ten replacements follow the b: one for each byte of C0 80, ED A0 80 and F4 90 80
             // 80, that is 2 + 3 + 4, but a single one for E2 82, a valid beginning cut short.
             const std::string r = "\xEF\xBF\xBD";
             // stray byte; cut sequence; overlong (2); surrogate (3); above U+10FFFF (4); cut at the 0
             EXPECT_EQ(NET::READ_STRING(), "a" + r + r + "b" + r + r + r + r + r + r + r + r + r + r);
             EXPECT_EQ(NET::READ_POS(), 16);
         }},
        {"a cursor set outside the frame",
         {1, 2},
         2,
         [] {
             NET::READ_POS_SET(-3);
             EXPECT_EQ(NET::READ_BYTE(), 0);
             EXPECT_EQ(NET::READ_STRING(), "");
             // A bounds check that added a read's four bytes to this position as an int would
             // overflow.
             NET::READ_POS_SET(std::numeric_limits<int>::max());
             EXPECT_EQ(NET::READ_LONG(), 0);
             EXPECT_EQ(NET::READ_STRING(), "");
             EXPECT_TRUE(NET::READ_ERROR());
             NET::READ_POS_SET(1);
             EXPECT_EQ(NET::READ_BYTE(), 2);
         }},
    };
    for (const auto& c : reads) {
        SCOPED_TRACE(c.name);
        NET::readerror = true;  // BEGIN_READ must clear what an earlier frame left
        NET::BEGIN_READ(c.frame, c.len, 0);
        EXPECT_FALSE(NET::READ_ERROR());
        c.check();
    }

    const std::string texts[] = {"Привет, мир", "Çağrı İşıl ğüşöç", "ação, coração, pão", "→ 🎮 mixed"};
    for (const auto& t : texts) {
        SCOPED_TRACE(t);
        NET::BEGIN_WRITE(245, 40);
        NET::WRITE_STRING(t);
        NET::WRITE_BYTE(9);
        NET::END_WRITE();
        // A single length byte with a fixed 0 above it holds only while the frame stays under 256
        // bytes. The 2 stands for the closing 0 and the byte 9.
        Bytes expected{245, 40, static_cast<uint8_t>(4 + t.size() + 2), 0};
        const Bytes text = Utf8(t);
        expected.insert(expected.end(), text.begin(), text.end());
        expected.insert(expected.end(), {0, 9});
        const Bytes frame = Written();
        EXPECT_EQ(frame, expected);
        NET::BEGIN_READ(frame, static_cast<int>(frame.size()), 4);
        EXPECT_EQ(NET::READ_STRING(), t);
        EXPECT_EQ(NET::READ_BYTE(), 9);
        EXPECT_FALSE(NET::READ_ERROR());
    }
}

TEST(NET, WritesPastTheBufferAbandonTheFrame) {
    struct Case {
        const char* name;
        std::function<void()> write;
        bool overflows;
        int len;  // WRITE_LEN() when it fits
    };
    // The buffer holds 8193 bytes. After the four-byte header, 8188 characters and the closing 0
    // fill it exactly, and one character more leaves no room for the 0.
    const Case cases[] = {
        {"a text that fills the buffer exactly",
         [] { NET::BEGIN_WRITE(245, 1), NET::WRITE_STRING(std::string(8188, 'x')); }, false, 8193},
        {"a text whose 0 byte would not fit",
         [] { NET::BEGIN_WRITE(245, 1), NET::WRITE_STRING(std::string(8189, 'x')); }, true, 0},
        {"a text far longer than the buffer",
         [] { NET::BEGIN_WRITE(245, 1), NET::WRITE_STRING(std::string(70000, 'y')); }, true, 0},
        {"a full raw chunk and one byte more fit",
         [] {
             NET::BEGIN_WRITE();
             for (int i = 0; i < 4096; ++i) NET::WRITE_SHORT(i);
             NET::WRITE_BYTE(1);
         },
         false, 8193},
        {"a long across the end, then more writes",
         [] {
             // 4 + 8186 puts the position at 8190, which leaves three bytes for a four-byte long.
             NET::BEGIN_WRITE(245, 3);
             for (int i = 0; i < 8186; ++i) NET::WRITE_BYTE(1);
             NET::WRITE_LONG(-1);
             NET::WRITE_BYTE(0xEE);  // would fit, but the frame is already abandoned
             NET::WRITE_FLOAT(1.0f);
         },
         true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        NET::sendbuffer.fill(0xAA);
        c.write();
        NET::END_WRITE();
        EXPECT_EQ(NET::WRITE_ERROR(), c.overflows);
        EXPECT_EQ(NET::WRITE_LEN(), c.len);
        if (c.overflows) {
            EXPECT_EQ(NET::sendbuffer[2], 0xAA) << "END_WRITE must leave an abandoned frame alone";
            EXPECT_EQ(NET::sendbuffer[NET::writepos], 0xAA) << "nothing written after the failed write";
        }
    }
    NET::BEGIN_WRITE(245, 2);
    EXPECT_FALSE(NET::WRITE_ERROR());

    // The caller-buffer writer: same encodings, same bound, on the caller's array.
    Bytes file(7, 0xAA);
    // The span ends one byte before the array does, so file[6] stands guard: the short and the
    // long fill all six bytes, 258 going out as 2, 1, and the later byte and float must leave the
    // 0xAA in place.
    NET::_BEGIN_WRITE(std::span(file).first(6), 0);
    NET::_WRITE_SHORT(258);
    NET::_WRITE_LONG(-2);
    EXPECT_FALSE(NET::WRITE_ERROR());
    EXPECT_EQ(NET::_WRITE_LEN(), 6);
    NET::_WRITE_BYTE(3);
    NET::_WRITE_FLOAT(1.0f);
    EXPECT_TRUE(NET::WRITE_ERROR());
    EXPECT_EQ(file, (Bytes{2, 1, 0xFE, 0xFF, 0xFF, 0xFF, 0xAA}));

    Bytes small(4, 0);
    // A float from offset 1 would need bytes 1 to 4 of an array that ends at 3. Like the negative
    // start below, it must fail without changing the array.
    NET::_BEGIN_WRITE(small, 1);
    NET::_WRITE_FLOAT(1.5f);
    EXPECT_TRUE(NET::WRITE_ERROR());
    NET::_BEGIN_WRITE(small, -1);
    NET::_WRITE_BYTE(1);
    EXPECT_TRUE(NET::WRITE_ERROR());
    EXPECT_EQ(small, Bytes(4, 0));
    NET::_BEGIN_WRITE(small, 0);
    NET::_WRITE_FLOAT(1.5f);
    EXPECT_EQ(small, (Bytes{0x00, 0x00, 0xC0, 0x3F}));
}

TEST(NET, TextsOfEveryShortLengthRoundTripWhereverTheyStartAndEnd) {
    // Lengths and places around the word-sized steps of the text reader and writer.
    const std::string samples[] = {"a", "Сервер", "é", "x\xC3", "\xFFz"};
    for (const std::string& unit : samples)
        for (int len = 0; len <= 20; ++len)
            for (int at = 0; at < 9; ++at) {
                // The unit is repeated until it reaches len and then cut to exactly len bytes,
                // which can split a character: é at length 3 is C3 A9 C3, ending in a lone lead
                // byte.
                std::string text;
                while (static_cast<int>(text.size()) < len) text += unit;
                text.resize(static_cast<size_t>(len));
                SCOPED_TRACE(testing::Message() << "len " << len << " at " << at << " of '" << unit << "'");
                Bytes frame(static_cast<size_t>(at), 'q');
                frame.insert(frame.end(), text.begin(), text.end());
                for (bool closed : {true, false}) {
                    Bytes b = frame;
                    if (closed) b.push_back(0);
                    NET::BEGIN_READ(b, static_cast<int>(b.size()), at);
                    const std::string got = NET::READ_STRING();
                    // The position is the same with and without a closing 0, since a text ended by
                    // the frame still counts one for it. Even an empty frame read at 0 moves the
                    // cursor to 1.
                    EXPECT_EQ(NET::READ_POS(), at + len + 1);
                    // The view and the kept-string forms read the same text and stop at the same place.
                    NET::BEGIN_READ(b, static_cast<int>(b.size()), at);
                    EXPECT_EQ(NET::READ_STRING_VIEW(), got);
                    EXPECT_EQ(NET::READ_POS(), at + len + 1);
                    std::string kept = "an earlier, longer text than any here";
                    NET::BEGIN_READ(b, static_cast<int>(b.size()), at);
                    NET::READ_STRING(kept);
                    EXPECT_EQ(kept, got);
                    EXPECT_EQ(NET::READ_POS(), at + len + 1);
                    // Whole two-byte characters only, and the stray bytes only once they are in.
                    const bool wellFormed = unit == "a"       ? true
                                            : unit == "x\xC3" ? len <= 1
                                            : unit == "\xFFz" ? len == 0
                                                              : len % 2 == 0;
                    // A malformed byte is replaced by the three bytes of U+FFFD, so such a text
                    // can't come back equal. For x followed by C3, length 1 is still plain x, and
                    // length 2 already ends in a cut character.
                    if (wellFormed)
                        EXPECT_EQ(got, text);
                    else
                        EXPECT_NE(got, text);
                }
            }

    // The writer puts exactly the text and its 0, nothing after it, up to the last byte of the buffer.
    for (int len = 0; len <= 20; ++len) {
        const std::string text(static_cast<size_t>(len), 'w');
        NET::BEGIN_WRITE();
        NET::WRITE_STRING(text);
        Bytes want(text.begin(), text.end());
        want.push_back(0);
        EXPECT_EQ(Written(), want);
        // Leaves exactly len + 1 bytes free: for len 20 the text starts at 8193 - 21 = 8172. The 7
        // just before it must survive, and a writer that stored whole words whatever the length
        // would run over the end.
        const int start = NET::SENDBUFFER_SIZE - len - 1;
        NET::BEGIN_WRITE();
        for (int i = 0; i < start; ++i) NET::WRITE_BYTE(7);
        NET::WRITE_STRING(text);
        ASSERT_FALSE(NET::WRITE_ERROR()) << len;
        EXPECT_EQ(NET::WRITE_LEN(), NET::SENDBUFFER_SIZE);
        const auto d = NET::WRITE_DATA();
        EXPECT_EQ(std::string(d.begin() + start, d.begin() + start + len), text);
        EXPECT_EQ(d[static_cast<size_t>(start + len)], 0);
        EXPECT_EQ(d[static_cast<size_t>(start - 1)], 7);
        NET::WRITE_STRING("");
        EXPECT_TRUE(NET::WRITE_ERROR()) << "no room left for even the 0";
    }
}
