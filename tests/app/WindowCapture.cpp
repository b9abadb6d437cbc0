/*
 * Turns an X window dump into plain RGB rows and measures what the picture shows. A dump's header
 * is checked field by field before its pixels are touched, then the pixels are unpacked through
 * the channel masks into three bytes each, so the measures need not know the dump's layout. The
 * measures read either that byte array directly or single pixels through a bounds-checked lookup,
 * and the patch search takes its colour test as a function. Nothing is shared between calls.
 */
#include "tests/app/WindowCapture.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>

namespace testsupport {

namespace {

// Each byte is widened before its shift; a plain uint8_t would be promoted to signed int, where a
// first byte of 128 or more reaches the sign bit.
uint32_t BigEndian32(const uint8_t* p) {
    return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// One channel of a pixel value through its visual mask, scaled to 0..255.
uint8_t Channel(uint32_t pixel, uint32_t mask) {
    // An empty mask would make the shift below 32 bits wide and the divisor zero.
    if (mask == 0) return 0;
    const int shift = std::countr_zero(mask);
    const uint32_t max = mask >> shift;
    // A five-bit mask 0xF800 gives shift 11 and max 31, so a field of 16 becomes 16 * 255 / 31 =
    // 131 and a field of 31 becomes 255.
    return static_cast<uint8_t>(((pixel & mask) >> shift) * 255u / max);
}

}  // namespace

bool IsCrate(const Rgb& c) {
    // The boards are a warm yellow-brown: red well above green, green well above blue. Bricks have
    // too little green over blue, the sandy floor too much blue, the wooden lanes too little
    // between green and blue.
    return c.r >= 180 && c.r <= 240 && c.g >= 120 && c.g <= 180 && c.b >= 40 && c.b <= 105 &&
           c.r - c.g >= 40 && c.r - c.g <= 80 && c.g - c.b >= 55 && c.g - c.b <= 100;
}

// The limits work together: with green at 90, red has to reach 180, not just 120.
bool IsZombieRed(const Rgb& c) {
    // Far redder than the bricks (whose green is above 120) and the orange lanes.
    return c.r >= 120 && c.g <= 90 && c.b <= 80 && c.r - c.g >= 90;
}

Rgb Capture::At(int x, int y) const {
    // Outside the picture the answer is black, so callers may probe past the edges.
    if (x < 0 || y < 0 || x >= width || y >= height) return {};
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 3;
    return {rgb[i], rgb[i + 1], rgb[i + 2]};
}

std::optional<Capture> ReadXwd(const std::filesystem::path& file, std::string& why) {
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> d((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // 100 bytes are the 25 four-byte words read next, so this check keeps that loop inside the
    // data.
    if (d.size() < 100) {
        why = "shorter than a window dump header";
        return std::nullopt;
    }
    std::array<uint32_t, 25> h{};
    for (size_t i = 0; i < h.size(); ++i) h[i] = BigEndian32(&d[i * 4]);
    const uint32_t headerSize = h[0], format = h[2], width = h[4], height = h[5], byteOrder = h[7];
    const uint32_t bitsPerPixel = h[11], bytesPerLine = h[12], redMask = h[14], greenMask = h[15],
                   blueMask = h[16], colours = h[19];
    if (h[1] != 7 || format != 2 || (bitsPerPixel != 32 && bitsPerPixel != 24)) {
        why = "not a version 7 ZPixmap dump of 24 or 32 bits a pixel";
        return std::nullopt;
    }
    // Besides refusing odd sizes, the limits keep width * bitsPerPixel far from 32-bit overflow,
    // and the line length check keeps each row's pixels within its own line.
    if (width == 0 || height == 0 || width > 8192 || height > 8192 ||
        bytesPerLine < width * bitsPerPixel / 8) {
        why = "implausible size";
        return std::nullopt;
    }
    // The pixels follow the header and a colour table of 12 bytes an entry. The sums are 64-bit so
    // that large header values cannot wrap round and pass the length check.
    const uint64_t start = uint64_t{headerSize} + uint64_t{colours} * 12;
    if (start + uint64_t{bytesPerLine} * height > d.size()) {
        why = "pixel data cut short";
        return std::nullopt;
    }
    Capture c;
    c.width = static_cast<int>(width);
    c.height = static_cast<int>(height);
    c.rgb.resize(static_cast<size_t>(width) * height * 3);
    const size_t step = bitsPerPixel / 8;
    for (uint32_t y = 0; y < height; ++y) {
        // Rows are bytesPerLine apart, which may exceed width * step when lines are padded.
        const uint8_t* row = &d[start + static_cast<uint64_t>(y) * bytesPerLine];
        for (uint32_t x = 0; x < width; ++x) {
            const uint8_t* p = row + x * step;
            uint32_t v = 0;
            // Bytes 11 22 33 44 (hex) become 0x44332211 with byte order 0 and 0x11223344
            // otherwise.
            for (size_t k = 0; k < step; ++k)
                v |= uint32_t{p[k]} << (8 * (byteOrder == 0 ? k : step - 1 - k));  // 0: least first
            uint8_t* out = &c.rgb[(static_cast<size_t>(y) * width + x) * 3];
            out[0] = Channel(v, redMask);
            out[1] = Channel(v, greenMask);
            out[2] = Channel(v, blueMask);
        }
    }
    return c;
}

// The encoder may hand over its output in several pieces, so the sink appends each to one buffer,
// which is written in one go. An encoding failure returns before the file is opened.
bool WritePng(const Capture& capture, const std::filesystem::path& file) {
    std::vector<uint8_t> out;
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        auto* b = static_cast<uint8_t*>(data);
        v->insert(v->end(), b, b + size);
    };
    if (!stbi_write_png_to_func(sink, &out, capture.width, capture.height, 3, capture.rgb.data(),
                                capture.width * 3))
        return false;
    std::ofstream f(file, std::ios::binary);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

int DistinctColours(const Capture& capture) {
    std::set<int> seen;
    // Five bits a channel are packed into one key: 200 and 207 both give 25 and count as one
    // colour, while 208 gives 26.
    for (size_t i = 0; i + 2 < capture.rgb.size(); i += 3)
        seen.insert((capture.rgb[i] >> 3) << 10 | (capture.rgb[i + 1] >> 3) << 5 | (capture.rgb[i + 2] >> 3));
    return static_cast<int>(seen.size());
}

double ChangedShare(const Capture& a, const Capture& b, const Box& box) {
    int changed = 0, all = 0;
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x) {
            const Rgb p = a.At(x, y), q = b.At(x, y);
            ++all;
            // The three channel differences are summed: 15 + 15 + 10 = 40 is still unchanged, 41
            // is a change.
            if (std::abs(p.r - q.r) + std::abs(p.g - q.g) + std::abs(p.b - q.b) > 40) ++changed;
        }
    return all == 0 ? 0.0 : static_cast<double>(changed) / all;
}

// Samples the upper-left pixel of each cell, then flood-fills from each matching cell not yet
// taken. Blobs come out in the order their first cell is met, row by row, not by size. An odd last
// column or row of `within` is not looked at.
std::vector<Blob> ColourBlobs(const Capture& capture, const Box& within, bool (*kind)(const Rgb&),
                              int reach) {
    constexpr int kCell = 2;
    const int kReach = std::max(1, reach);
    const int cols = (within.x1 - within.x0) / kCell, rows = (within.y1 - within.y0) / kCell;
    if (cols <= 0 || rows <= 0) return {};
    // The fill replaces -2 with the blob's index; the marks apply to whatever `kind` accepts, not
    // only crates.
    std::vector<int> label(static_cast<size_t>(cols) * rows, -1);  // -1 not crate, -2 unvisited crate
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c)
            if (kind(capture.At(within.x0 + c * kCell, within.y0 + r * kCell)))
                label[static_cast<size_t>(r) * cols + c] = -2;
    std::vector<Blob> blobs;
    std::vector<std::pair<int, int>> stack;
    for (int r0 = 0; r0 < rows; ++r0)
        for (int c0 = 0; c0 < cols; ++c0) {
            if (label[static_cast<size_t>(r0) * cols + c0] != -2) continue;
            Blob b;
            // Starts inside out, so that the first cell's min and max set all four edges.
            b.bounds = {within.x1, within.y1, within.x0, within.y0};
            double sx = 0, sy = 0;
            const int id = static_cast<int>(blobs.size());
            // Cells are labelled when pushed, not when popped, so none is stacked or counted
            // twice.
            label[static_cast<size_t>(r0) * cols + c0] = id;
            stack.assign(1, {c0, r0});
            while (!stack.empty()) {
                auto [c, r] = stack.back();
                stack.pop_back();
                const int x = within.x0 + c * kCell, y = within.y0 + r * kCell;
                b.area += kCell * kCell;
                sx += x;
                sy += y;
                b.bounds.x0 = std::min(b.bounds.x0, x);
                b.bounds.y0 = std::min(b.bounds.y0, y);
                b.bounds.x1 = std::max(b.bounds.x1, x + kCell);
                b.bounds.y1 = std::max(b.bounds.y1, y + kCell);
                // With a reach of 2 a cell joins others up to two columns or rows away, diagonals
                // included, so a gap of one unmatched cell is bridged.
                for (int dr = -kReach; dr <= kReach; ++dr)
                    for (int dc = -kReach; dc <= kReach; ++dc) {
                        const int nc = c + dc, nr = r + dr;
                        if (nc < 0 || nr < 0 || nc >= cols || nr >= rows) continue;
                        int& l = label[static_cast<size_t>(nr) * cols + nc];
                        if (l != -2) continue;
                        l = id;
                        stack.emplace_back(nc, nr);
                    }
            }
            // The starting cell is always counted, so this is at least 1. The centre is the mean
            // of the sampled corners: cells at x 10 and 12 give cx 11, though the bounds run from
            // 10 to 14.
            const int cells = b.area / (kCell * kCell);
            b.cx = sx / cells;
            b.cy = sy / cells;
            blobs.push_back(b);
        }
    return blobs;
}

}  // namespace testsupport
