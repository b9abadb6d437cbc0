#include "engine/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <limits>

namespace engine {

namespace {

constexpr int kGzipWindow = 15 + 16;  // 15-bit window, gzip wrapper
constexpr size_t kChunk = 64 * 1024;
// zlib counts in uInt: feed and drain it in steps it can hold.
constexpr size_t kMaxStep = std::numeric_limits<uInt>::max() / 2;

}  // namespace

std::optional<std::vector<uint8_t>> GzipCompress(std::span<const uint8_t> data) {
    z_stream z{};
    if (deflateInit2(&z, Z_DEFAULT_COMPRESSION, Z_DEFLATED, kGzipWindow, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return std::nullopt;
    std::vector<uint8_t> out;
    const uint8_t* in = data.data();
    size_t left = data.size();
    int rc = Z_OK;
    do {
        const size_t step = std::min(left, kMaxStep);
        z.next_in = const_cast<Bytef*>(in);
        z.avail_in = static_cast<uInt>(step);
        in += step;
        left -= step;
        const int flush = left == 0 ? Z_FINISH : Z_NO_FLUSH;
        do {
            const size_t had = out.size();
            out.resize(had + kChunk);
            z.next_out = out.data() + had;
            z.avail_out = static_cast<uInt>(kChunk);
            rc = deflate(&z, flush);
            out.resize(had + (kChunk - z.avail_out));
            if (rc == Z_STREAM_ERROR) {
                deflateEnd(&z);
                return std::nullopt;
            }
        } while (z.avail_out == 0);
    } while (left > 0);
    deflateEnd(&z);
    if (rc != Z_STREAM_END) return std::nullopt;
    return out;
}

std::optional<std::vector<uint8_t>> GzipDecompress(std::span<const uint8_t> data, size_t maxSize) {
    z_stream z{};
    if (inflateInit2(&z, kGzipWindow) != Z_OK) return std::nullopt;
    std::vector<uint8_t> out;
    const uint8_t* in = data.data();
    size_t left = data.size();
    int rc = Z_OK;
    while (rc != Z_STREAM_END) {
        if (z.avail_in == 0) {
            if (left == 0) break;  // the stream ends early
            const size_t step = std::min(left, kMaxStep);
            z.next_in = const_cast<Bytef*>(in);
            z.avail_in = static_cast<uInt>(step);
            in += step;
            left -= step;
        }
        // One byte of room beyond the cap, so that a stream longer than the cap is seen as such.
        const size_t room = std::min({kChunk, maxSize + 1 - out.size(), kMaxStep});
        const size_t had = out.size();
        out.resize(had + room);
        z.next_out = out.data() + had;
        z.avail_out = static_cast<uInt>(room);
        rc = inflate(&z, Z_NO_FLUSH);
        out.resize(had + (room - z.avail_out));
        if (rc != Z_OK && rc != Z_STREAM_END) break;  // damaged (or no progress possible)
        if (out.size() > maxSize) break;
    }
    inflateEnd(&z);
    if (rc != Z_STREAM_END || out.size() > maxSize) return std::nullopt;
    return out;
}

}  // namespace engine
