#include "engine/net/Inflater.h"

#include <zlib.h>

#include <algorithm>
#include <climits>
#include <vector>

namespace engine {

Gzip::Result Inflater::Inflate(std::span<const uint8_t> stream, size_t cap, const Piece& piece,
                               size_t& produced) {
    produced = 0;
    z_stream zs{};
    // 15 window bits plus 32: gzip or zlib, told apart by the header.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return Gzip::Result::Damaged;
    zs.next_in = const_cast<Bytef*>(stream.data());
    zs.avail_in = static_cast<uInt>(std::min<size_t>(stream.size(), UINT_MAX));
    thread_local std::vector<uint8_t> buffer(kPieceSize);
    int rc = Z_OK;
    while (rc == Z_OK && produced < cap) {
        const size_t want = std::min(kPieceSize, cap - produced);
        zs.next_out = buffer.data();
        zs.avail_out = static_cast<uInt>(want);
        rc = inflate(&zs, Z_NO_FLUSH);
        const size_t got = want - zs.avail_out;
        produced += got;
        if (got > 0) piece(std::span<const uint8_t>(buffer.data(), got));
    }
    if (rc == Z_OK && produced == cap) {
        // Exactly full: the stream may end here (only its trailer left) or have more to give.
        uint8_t extra = 0;
        zs.next_out = &extra;
        zs.avail_out = 1;
        const int more = inflate(&zs, Z_NO_FLUSH);
        if (zs.avail_out != 0) rc = more == Z_STREAM_END ? Z_STREAM_END : Z_BUF_ERROR;
    }
    inflateEnd(&zs);
    if (rc == Z_STREAM_END) return Gzip::Result::Complete;
    if (rc == Z_OK && produced == cap) return Gzip::Result::CapReached;
    return Gzip::Result::Damaged;
}

}  // namespace engine
