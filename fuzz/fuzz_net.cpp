// Fuzzes the two readers of bytes from the network: the frame reader (a frame of random bytes read
// with every READ_ primitive in an order taken from the input) and the TCP frame cutter (the same
// bytes as a stream, delivered in reads whose sizes come from the input).
// Input: byte 0 chooses the start offset, the order of the reads and the read sizes; the rest is the
// frame, and the stream.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/FuzzLoopback.h"
#include "net/BaseClient.h"
#include "net/NET.h"

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

void FuzzReader(uint8_t selector, std::span<const uint8_t> frame) {
    const int len = static_cast<int>(frame.size());
    NET::BEGIN_READ(frame, len, selector % 5);
    std::vector<std::string> texts;
    bool failed = false;
    for (int i = 0; i < 96; ++i) {
        const uint8_t pick = frame.empty() ? 0 : frame[static_cast<size_t>(i) % frame.size()];
        switch ((selector + i * 7 + pick) % 8) {
            case 0:
                Check(NET::READ_BYTE() <= 255);
                break;
            case 1:
                Check(NET::READ_SHORT() <= 65535);
                break;
            case 2:
                NET::READ_LONG();
                break;
            case 3:
                NET::READ_FLOAT();
                break;
            case 4: {
                const float c = NET::READ_COORD();
                Check(c >= 0.0f && c < 256.0f && c == NET::f_coord);
                break;
            }
            case 5:
                texts.push_back(NET::READ_STRING());
                break;
            case 6: {
                // The view reads the same text as the string form, and stops at the same place.
                const int at = NET::READ_POS();
                const std::string_view view = NET::READ_STRING_VIEW();
                const int after = NET::READ_POS();
                NET::READ_POS_SET(at);
                texts.push_back(NET::READ_STRING());
                Check(view == texts.back() && NET::READ_POS() == after);
                break;
            }
            case 7:
                NET::READ_POS_SET(pick % (len + 8) - 4);
                break;  // also a little outside the frame
        }
        Check(!failed || NET::READ_ERROR());  // the error sticks
        failed = NET::READ_ERROR();
    }
    // What READ_STRING gives is clean UTF-8 without a 0, so it comes back unchanged.
    for (const auto& t : texts) {
        NET::BEGIN_WRITE(245, 1);
        NET::WRITE_STRING(t);
        NET::END_WRITE();
        Check(!NET::WRITE_ERROR());
        NET::BEGIN_READ(NET::WRITE_DATA(), NET::WRITE_LEN(), 4);
        Check(NET::READ_STRING() == t);
        Check(NET::READ_POS() == NET::WRITE_LEN());
    }
}

void FuzzCutter(uint8_t selector, std::span<const uint8_t> stream) {
    BaseClient cl;
    cl.Active = true;  // no socket: frames go straight to the dispatch
    size_t handed = 0;
    cl.onRecvPacket.Add([&] {
        Check(cl.len >= 4 && static_cast<size_t>(cl.len) == cl.buffer.size());
        Check(NET::DecodeShort(cl.buffer, 2) == cl.len && cl.buffer[0] == 245);
        handed += static_cast<size_t>(cl.len);
    });
    size_t pos = 0;
    for (size_t step = 0; pos < stream.size(); ++step) {
        const size_t want = 1 + (selector + stream[step % stream.size()] * 61u) % 2048;
        const size_t n = std::min(want, stream.size() - pos);
        const bool more = cl.DoRead(stream.data() + pos, static_cast<int>(n));
        pos += n;
        cl.Update();
        if (!more) {
            Check(!cl.Active);
            break;
        }
    }
    Check(handed <= pos);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::span<const uint8_t> in(data, size);
    FuzzReader(data[0], in.subspan(1));
    FuzzCutter(data[0], in.subspan(1));
    return 0;
}
