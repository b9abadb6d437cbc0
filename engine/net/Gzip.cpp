#include "engine/net/Gzip.h"

#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <memory>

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

namespace {

struct DecompressorDeleter {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

libdeflate_decompressor* ThreadDecompressor() {
    thread_local std::unique_ptr<libdeflate_decompressor, DecompressorDeleter> d(
        libdeflate_alloc_decompressor());
    return d.get();
}

}  // namespace

Gzip::Result Gzip::Decompress(std::span<const uint8_t> stream, std::span<uint8_t> out, size_t& produced) {
    produced = 0;
    // A gzip member or a zlib stream, told apart as zlib's inflater does: gzip by its magic, zlib
    // by a header whose check bits hold.
    const bool gzip = stream.size() >= 2 && stream[0] == 0x1f && stream[1] == 0x8b;
    const bool zlib =
        !gzip && stream.size() >= 2 && (stream[0] & 0x0f) == 8 && ((stream[0] << 8) | stream[1]) % 31 == 0;
    if (libdeflate_decompressor* d = (gzip || zlib) ? ThreadDecompressor() : nullptr) {
        size_t got = 0;
        const libdeflate_result rc =
            gzip ? libdeflate_gzip_decompress(d, stream.data(), stream.size(), out.data(), out.size(), &got)
                 : libdeflate_zlib_decompress(d, stream.data(), stream.size(), out.data(), out.size(), &got);
        if (rc == LIBDEFLATE_SUCCESS) {
            produced = got;
            return Result::Complete;
        }
        // A stream longer than the buffer, damaged or cut short: zlib says how far it gets, which is
        // what the caller is told either way.
    }
    std::vector<uint8_t> slow;
    const Result r = Decompress(stream, out.size(), slow);
    produced = slow.size();
    if (produced > 0) std::memcpy(out.data(), slow.data(), produced);
    return r;
}

Gzip::Result Gzip::Decompress(std::span<const uint8_t> stream, size_t cap, std::vector<uint8_t>& out) {
    out.clear();
    z_stream zs{};
    // 15 window bits plus 32: gzip or zlib, told apart by the header.
    if (inflateInit2(&zs, 15 + 32) != Z_OK) return Result::Damaged;
    zs.next_in = const_cast<Bytef*>(stream.data());
    zs.avail_in = static_cast<uInt>(std::min<size_t>(stream.size(), UINT_MAX));
    // The output grows with what the stream really gives, never beyond the cap: a large cap costs
    // nothing for a small stream.
    constexpr size_t kStep = 64 * 1024;
    int rc = Z_OK;
    size_t produced = 0;
    while (rc == Z_OK && produced < cap) {
        out.resize(std::min(cap, produced + kStep));
        zs.next_out = out.data() + produced;
        zs.avail_out = static_cast<uInt>(out.size() - produced);  // at most kStep
        rc = inflate(&zs, Z_NO_FLUSH);
        produced = out.size() - zs.avail_out;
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
    out.resize(produced);
    if (rc == Z_STREAM_END) return Result::Complete;
    if (rc == Z_OK && produced == cap) return Result::CapReached;
    return Result::Damaged;
}

}  // namespace engine
