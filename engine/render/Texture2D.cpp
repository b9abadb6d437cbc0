/*
 * Holds a texture's pixels in CPU memory, as four 8-bit channels with row 0 at the bottom, and
 * reads, edits, loads and saves them. SetPixel, SetPixels, SetPixels32 and ReadPixels change that
 * memory only; Apply then raises the version that tells the renderer the pixels are new. LoadImage
 * checks sizes before it decodes and calls Apply itself, and Load puts a cache keyed by
 * lower-cased path in front of it. An RGB24 texture still stores alpha, which the writers here
 * hold at 255.
 */
#include "engine/render/Texture2D.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <map>

#include "engine/io/Debug.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderTexture.h"
#include "engine/resources/Resources.h"

namespace engine {

namespace {

// Also keeps the byte count well inside int, which stb_image takes as its length.
constexpr uintmax_t kMaxImageFileBytes = 64u * 1024 * 1024;

bool SizeAllowed(int w, int h) {
    // The product is taken in 64 bits so that it cannot overflow. 16384 x 4096 is exactly the
    // pixel limit and passes; 16384 x 8192 fails though both sides are allowed.
    return w >= 1 && h >= 1 && w <= Texture::kMaxSize && h <= Texture::kMaxSize &&
           int64_t{w} * h <= Texture::kMaxPixels;
}

// The decoder grows its buffer for a chunk by the length the chunk claims before it reads the bytes,
// so a few bytes claiming a chunk of 2 GB cost 2 GB. Every chunk up to the end marker must fit in
// the file; what lies after it is never read.
bool PngChunksFit(const std::vector<uint8_t>& bytes) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Data without the PNG signature passes here and is left for the decoder to judge.
    if (bytes.size() < 8 || !std::equal(kSignature, kSignature + 8, bytes.begin())) return true;
    size_t at = 8;
    // at stays within the size, so the unsigned subtraction cannot wrap. When fewer than 8 bytes
    // remain and no end marker was met, the walk stops and the result is true.
    while (bytes.size() - at >= 8) {
        const uint32_t len = uint32_t{bytes[at]} << 24 | uint32_t{bytes[at + 1]} << 16 |
                             uint32_t{bytes[at + 2]} << 8 | uint32_t{bytes[at + 3]};
        const bool end = std::equal(bytes.begin() + static_cast<std::ptrdiff_t>(at + 4),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(at + 8), "IEND");
        at += 8;
        // The body and its checksum.
        if (len > bytes.size() - at || bytes.size() - at - len < 4) return false;
        // Steps over body and checksum: a first chunk with a 13-byte body starts at 8, its body at
        // 16, and the next chunk at 16 + 13 + 4 = 33.
        at += len + 4;
        if (end) return true;
    }
    return true;
}

int Wrap(int v, int size, TextureWrapMode mode) {
    if (mode == TextureWrapMode::Clamp) return std::clamp(v, 0, size - 1);
    // C++ remainders keep the sign of v: with size 4, -1 gives -1 and becomes 3, while 5 gives 1.
    // size must be at least 1.
    int r = v % size;
    return r < 0 ? r + size : r;
}

std::map<std::string, std::shared_ptr<Texture2D>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<Texture2D>, std::less<>> cache;
    return cache;
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // The cast matters because std::tolower is undefined for negative values, which a plain char
    // may hold.
    for (auto& ch : out) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

}  // namespace

std::shared_ptr<Texture2D> Texture2D::Create(int width, int height, TextureFormat format, bool mipChain) {
    auto t = std::make_shared<Texture2D>();
    if (!SizeAllowed(width, height)) {
        Debug::LogErrorf("texture: size {} x {} is out of range; made 1 x 1", width, height);
        // The fallback size is allowed, so Reinitialize below cannot refuse it and the caller gets
        // a texture rather than null.
        width = height = 1;
    }
    t->Reinitialize(width, height, format, mipChain);
    return t;
}

bool Texture2D::Reinitialize(int width, int height, TextureFormat format, bool mipChain) {
    if (!SizeAllowed(width, height)) {
        Debug::LogErrorf("texture: size {} x {} is out of range; left as it was", width, height);
        return false;
    }
    m_width = width;
    m_height = height;
    m_format = format;
    m_mipChain = mipChain;
    Color32 fill = format == TextureFormat::RGB24 ? Color32(0, 0, 0, 255) : Color32(0, 0, 0, 0);
    m_pixels.assign(static_cast<size_t>(width) * static_cast<size_t>(height), fill);
    Touch();
    return true;
}

int Texture2D::mipmapCount() const {
    if (!m_mipChain) return 1;
    int n = 1;
    // Halves the longer side down to 1: 256 x 64 takes 8 halvings, so 9 levels.
    for (int s = std::max(m_width, m_height); s > 1; s >>= 1) ++n;
    return n;
}

// Needs a texture that has a size, since Wrap divides by it; GetPixel and SetPixel return early
// when there are no pixels.
size_t Texture2D::Index(int x, int y) const {
    x = Wrap(x, m_width, wrapMode());
    y = Wrap(y, m_height, wrapMode());
    return static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x);
}

Color32 Texture2D::Store(const Color& c) const {
    Color32 p(c);
    if (m_format == TextureFormat::RGB24) p.a = 255;
    return p;
}

Color Texture2D::GetPixel(int x, int y) const {
    if (m_pixels.empty()) return Color::clear();
    return Color(m_pixels[Index(x, y)]);
}

Color Texture2D::GetPixelBilinear(float u, float v) const {
    if (m_pixels.empty() || !std::isfinite(u) || !std::isfinite(v)) return Color::clear();
    // Texel centres lie at half steps, hence the 0.5: at width 4, u = 0.125 gives 0, right on
    // texel 0, and u = 0.25 gives 0.5, midway between texels 0 and 1.
    float fx = u * static_cast<float>(m_width) - 0.5f;
    float fy = v * static_cast<float>(m_height) - 0.5f;
    // Keep the integer part in a range where the float-to-int conversion is defined.
    fx = std::clamp(fx, -1e8f, 1e8f);
    fy = std::clamp(fy, -1e8f, 1e8f);
    // floor rather than a plain cast, since fx can be negative: u = 0 gives -0.5, so x0 is -1 and
    // tx is 0.5. GetPixel then wraps or clamps the -1.
    float x0f = std::floor(fx), y0f = std::floor(fy);
    float tx = fx - x0f, ty = fy - y0f;
    int x0 = static_cast<int>(x0f), y0 = static_cast<int>(y0f);
    Color a = GetPixel(x0, y0), b = GetPixel(x0 + 1, y0);
    Color c = GetPixel(x0, y0 + 1), d = GetPixel(x0 + 1, y0 + 1);
    return Color::LerpUnclamped(Color::LerpUnclamped(a, b, tx), Color::LerpUnclamped(c, d, tx), ty);
}

// Coordinates outside the texture are wrapped or clamped as in reads, so the write still lands on
// a texel.
void Texture2D::SetPixel(int x, int y, const Color& c) {
    if (m_pixels.empty()) return;
    m_pixels[Index(x, y)] = Store(c);
}

std::vector<Color> Texture2D::GetPixels() const {
    std::vector<Color> out;
    out.reserve(m_pixels.size());
    for (auto& p : m_pixels) out.emplace_back(p);
    return out;
}

std::vector<Color> Texture2D::GetPixels(int x, int y, int bw, int bh) const {
    // Unlike single pixels, a block is not wrapped; one that reaches outside is refused whole.
    if (x < 0 || y < 0 || bw < 0 || bh < 0 || x + bw > m_width || y + bh > m_height) {
        Debug::LogErrorf("texture '{}': block ({}, {}) {} x {} is outside its {} x {}", name, x, y, bw, bh,
                         m_width, m_height);
        return {};
    }
    // The block is inside the texture: rows are read straight, with no wrapping to work out.
    std::vector<Color> out;
    out.reserve(static_cast<size_t>(bw) * static_cast<size_t>(bh));
    for (int j = 0; j < bh; ++j) {
        const Color32* row = m_pixels.data() + static_cast<size_t>(y + j) * static_cast<size_t>(m_width) + x;
        for (int i = 0; i < bw; ++i) out.emplace_back(row[i]);
    }
    return out;
}

void Texture2D::SetPixels(const std::vector<Color>& colors) {
    SetPixels(0, 0, m_width, m_height, colors);
}

void Texture2D::SetPixels(int x, int y, int bw, int bh, const std::vector<Color>& colors) {
    if (x < 0 || y < 0 || bw < 0 || bh < 0 || x + bw > m_width || y + bh > m_height ||
        colors.size() != static_cast<size_t>(bw) * static_cast<size_t>(bh)) {
        Debug::LogErrorf("texture '{}': {} colours for block ({}, {}) {} x {} of a {} x {} texture; ignored",
                         name, colors.size(), x, y, bw, bh, m_width, m_height);
        return;
    }
    // The block is inside the texture: rows are written straight, with no wrapping to work out.
    const bool opaque = m_format == TextureFormat::RGB24;
    const Color* from = colors.data();
    for (int j = 0; j < bh; ++j) {
        Color32* row = m_pixels.data() + static_cast<size_t>(y + j) * static_cast<size_t>(m_width) + x;
        for (int i = 0; i < bw; ++i) {
            row[i] = Color32(*from++);
            if (opaque) row[i].a = 255;
        }
    }
}

void Texture2D::SetPixels32(const std::vector<Color32>& colors) {
    if (colors.size() != m_pixels.size()) {
        Debug::LogErrorf("texture '{}': {} colours for {} pixels; ignored", name, colors.size(),
                         m_pixels.size());
        return;
    }
    m_pixels = colors;
    if (m_format == TextureFormat::RGB24)
        for (auto& p : m_pixels) p.a = 255;
}

void Texture2D::Apply(bool updateMipmaps) {
    m_applyMips = updateMipmaps;
    Touch();
}

bool Texture2D::LoadImage(const std::vector<uint8_t>& bytes) {
    if (bytes.empty() || bytes.size() > kMaxImageFileBytes) return false;
    int w = 0, h = 0, channels = 0;
    auto len = static_cast<int>(bytes.size());
    // Reads the size from the header without decoding pixels, so the checks below can refuse a
    // huge image before its memory is asked for.
    if (!stbi_info_from_memory(bytes.data(), len, &w, &h, &channels)) return false;
    if (!PngChunksFit(bytes)) {
        Debug::LogError("texture: image chunk runs past the end of the file");
        return false;
    }
    if (!SizeAllowed(w, h)) {
        Debug::LogErrorf("texture: image of {} x {} is too large", w, h);
        return false;
    }
    // The 4 asks for RGBA output whatever the file holds, while channels still reports the file's
    // own count.
    stbi_uc* data = stbi_load_from_memory(bytes.data(), len, &w, &h, &channels, 4);
    if (!data) return false;
    // 2 is grey with alpha and 4 is RGBA; with 1 or 3 there is no alpha, and the decoder fills in
    // 255.
    TextureFormat fmt = (channels == 4 || channels == 2) ? TextureFormat::RGBA32 : TextureFormat::RGB24;
    Reinitialize(w, h, fmt, m_mipChain);
    // Images are stored top row first; ours start at the bottom.
    for (int y = 0; y < h; ++y) {
        const stbi_uc* row = data + static_cast<size_t>(h - 1 - y) * static_cast<size_t>(w) * 4;
        for (int x = 0; x < w; ++x) {
            const stbi_uc* p = row + static_cast<size_t>(x) * 4;
            m_pixels[static_cast<size_t>(y) * static_cast<size_t>(w) + static_cast<size_t>(x)] =
                Color32(p[0], p[1], p[2], p[3]);
        }
    }
    stbi_image_free(data);
    Apply(true);
    return true;
}

std::vector<uint8_t> Texture2D::EncodeToPNG() const {
    std::vector<uint8_t> out;
    if (m_pixels.empty()) return out;
    int comp = m_format == TextureFormat::RGB24 ? 3 : 4;
    std::vector<uint8_t> rows(static_cast<size_t>(m_width) * static_cast<size_t>(m_height) * comp);
    size_t k = 0;
    // Walks from the last row down, as PNG wants the top row first: the reverse of the flip in
    // LoadImage.
    for (int y = m_height - 1; y >= 0; --y) {
        for (int x = 0; x < m_width; ++x) {
            const Color32& p =
                m_pixels[static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)];
            rows[k++] = p.r;
            rows[k++] = p.g;
            rows[k++] = p.b;
            if (comp == 4) rows[k++] = p.a;
        }
    }
    // stb hands the encoded data to this callback, which appends it, so it works for one piece or
    // several.
    auto sink = [](void* ctx, void* data, int size) {
        auto* v = static_cast<std::vector<uint8_t>*>(ctx);
        auto* b = static_cast<uint8_t*>(data);
        v->insert(v->end(), b, b + size);
    };
    stbi_write_png_to_func(sink, &out, m_width, m_height, comp, rows.data(), m_width * comp);
    return out;
}

void Texture2D::ReadPixels(const Rect& source, int destX, int destY) {
    render::RectInt r{static_cast<int>(source.x), static_cast<int>(source.y), static_cast<int>(source.width),
                      static_cast<int>(source.height)};
    // Only the part that lands inside this texture is read.
    if (destX < 0) {
        // destX is negative here, so this moves the source right and narrows it: source x 10,
        // width 8 and destX -2 become x 12, width 6 and destX 0.
        r.x -= destX;
        r.width += destX;
        destX = 0;
    }
    if (destY < 0) {
        r.y -= destY;
        r.height += destY;
        destY = 0;
    }
    r.width = std::min(r.width, m_width - destX);
    r.height = std::min(r.height, m_height - destY);
    if (r.width <= 0 || r.height <= 0) return;
    std::vector<Color32> block;
    // When the read fails or returns the wrong number of pixels, the area is filled with opaque
    // black, so the copy loop can rely on the block's size.
    if (!render::GraphicsDevice::Current().ReadPixels(RenderTexture::active(), r, block) ||
        block.size() != static_cast<size_t>(r.width) * static_cast<size_t>(r.height))
        block.assign(static_cast<size_t>(r.width) * static_cast<size_t>(r.height), Color32(0, 0, 0, 255));
    size_t k = 0;
    for (int j = 0; j < r.height; ++j)
        for (int i = 0; i < r.width; ++i) {
            Color32 p = block[k++];
            if (m_format == TextureFormat::RGB24) p.a = 255;
            m_pixels[static_cast<size_t>(destY + j) * static_cast<size_t>(m_width) +
                     static_cast<size_t>(destX + i)] = p;
        }
}

std::shared_ptr<Texture2D> Texture2D::Load(std::string_view path) {
    std::string key = Lower(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto file = Resources::Resolve(path, {".png"});
    if (!file) {
        Debug::LogWarningf("texture '{}' not found in the resources", path);
        return nullptr;
    }
    std::error_code ec;
    auto size = std::filesystem::file_size(*file, ec);
    if (ec || size > kMaxImageFileBytes) {
        Debug::LogErrorf("texture '{}': cannot read {} ({})", path, file->string(),
                         ec ? ec.message() : "too large");
        return nullptr;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(*file, std::ios::binary);
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        Debug::LogErrorf("texture '{}': cannot read {}", path, file->string());
        return nullptr;
    }
    auto t = std::make_shared<Texture2D>();
    if (!t->LoadImage(bytes)) {
        Debug::LogErrorf("texture '{}': {} is not a readable PNG", path, file->string());
        return nullptr;
    }
    t->name = file->stem().string();
    // The resource path keeps the caller's spelling; only the cache key is lower-cased.
    t->SetResourcePath(std::string(path));
    // Only a texture that loaded is cached, so a failed path is tried again on the next call.
    cache.emplace(std::move(key), t);
    return t;
}

void Texture2D::ClearCache() {
    // Textures still held elsewhere live on, but a later Load of the same path makes a separate
    // object.
    Cache().clear();
}

void Texture2D::UnloadUnused() {
    auto& cache = Cache();
    // A count of 1 means that the cache holds the last reference. erase returns the next entry,
    // which keeps the walk valid.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.use_count() <= 1 ? cache.erase(it) : std::next(it);
}

}  // namespace engine
