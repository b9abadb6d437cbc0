#include "engine/Gzip.h"

#include <zlib.h>

#include <algorithm>
#include <climits>

namespace engine {

std::vector<uint8_t> Gzip::Compress(std::span<const uint8_t> data) {
    z_stream zs{};
    // 15 window bits plus 16: a gzip header and trailer instead of zlib's.
    if (deflateInit2(&zs, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK)
        return {};
    std::vector<uint8_t> out(deflateBound(&zs, static_cast<uLong>(data.size())) + 32);
    zs.next_in = const_cast<Bytef*>(data.data());
    zs.avail_in = static_cast<uInt>(data.size());
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(out.size());
    const int rc = deflate(&zs, Z_FINISH);
    out.resize(rc == Z_STREAM_END ? zs.total_out : 0);
    deflateEnd(&zs);
    return out;
}

Gzip::Result Gzip::Decompress(std::span<const uint8_t> stream, size_t cap, std::vector<uint8_t>& out) {
    out.assign(cap, 0);
    z_stream zs{};
    // 15 window bits plus 32: gzip or zlib, told apart by the header.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) {
        out.clear();
        return Result::Damaged;
    }
    zs.next_in = const_cast<Bytef*>(stream.data());
    zs.avail_in = static_cast<uInt>(std::min<size_t>(stream.size(), UINT_MAX));
    zs.next_out = out.data();
    zs.avail_out = static_cast<uInt>(std::min<size_t>(cap, UINT_MAX));
    int rc = Z_OK;
    while (rc == Z_OK && zs.avail_out > 0) rc = inflate(&zs, Z_NO_FLUSH);
    const size_t produced = cap - zs.avail_out;
    inflateEnd(&zs);
    out.resize(produced);
    if (rc == Z_STREAM_END) return Result::Complete;
    if (rc == Z_OK && zs.avail_out == 0) return Result::CapReached;
    // Z_BUF_ERROR with output room left: the input ran out before the stream's end.
    return Result::Damaged;
}

}  // namespace engine
