/*
 * Creates and sizes render targets, remembers the active one and lends out temporary ones from a
 * shared pool. GetTemporary hands out an idle target of the same size and depth or adds a new one;
 * ReleaseTemporary only marks it idle, so the pool keeps it alive for the next request.
 */
#include "engine/render/RenderTexture.h"

#include <algorithm>
#include <vector>

#include "engine/io/Debug.h"

namespace engine {

namespace {

Ref<RenderTexture> g_active;

struct PoolEntry {
    std::shared_ptr<RenderTexture> rt;
    bool inUse = false;
};

std::vector<PoolEntry>& Pool() {
    static std::vector<PoolEntry> pool;
    return pool;
}

int ClampSize(int v, const char* what) {
    if (v >= 1 && v <= Texture::kMaxSize) return v;
    int c = std::clamp(v, 1, Texture::kMaxSize);
    Debug::LogErrorf("render texture: {} {} is out of range; using {}", what, v, c);
    return c;
}

}  // namespace

std::shared_ptr<RenderTexture> RenderTexture::Create(int width, int height, int depthBits) {
    auto rt = std::make_shared<RenderTexture>();
    // Rounds up to a supported depth: 1 to 16 gives 16, and anything above gives 24.
    rt->m_depthBits = depthBits <= 0 ? 0 : (depthBits <= 16 ? 16 : 24);
    rt->Resize(width, height);
    rt->SetWrapMode(TextureWrapMode::Clamp);
    return rt;
}

void RenderTexture::Resize(int width, int height) {
    width = ClampSize(width, "width");
    height = ClampSize(height, "height");
    // Two sides within range can still make too large an area. The 64-bit product cannot overflow
    // here.
    if (int64_t{width} * height > kMaxPixels) {
        Debug::LogErrorf("render texture: {} x {} holds too many pixels; using 1 x 1", width, height);
        width = height = 1;
    }
    m_width = width;
    m_height = height;
    Touch();
}

RenderTexture* RenderTexture::active() {
    return g_active.get();
}
void RenderTexture::SetActive(RenderTexture* rt) {
    g_active = rt;
}

std::shared_ptr<RenderTexture> RenderTexture::GetTemporary(int width, int height, int depthBits) {
    for (auto& e : Pool()) {
        // A reused target is not cleared or reset, so the caller gets it as its last user left it.
        if (!e.inUse && e.rt->width() == width && e.rt->height() == height && e.rt->depth() == depthBits) {
            e.inUse = true;
            return e.rt;
        }
    }
    // Sizes nobody asks for any more are dropped before the pool grows large.
    auto& pool = Pool();
    // Only idle entries go, so the pool can grow past 32 while more targets are in use.
    if (pool.size() >= 32)
        pool.erase(std::remove_if(pool.begin(), pool.end(), [](const PoolEntry& e) { return !e.inUse; }),
                   pool.end());
    auto rt = Create(width, height, depthBits);
    rt->name = "TempBuffer";
    Pool().push_back({rt, true});
    return rt;
}

void RenderTexture::ReleaseTemporary(const std::shared_ptr<RenderTexture>& rt) {
    // A target that is not in the pool is ignored.
    for (auto& e : Pool())
        if (e.rt == rt) e.inUse = false;
}

void RenderTexture::ClearTemporaryPool() {
    // Targets still held by callers live on through their own pointers, but no longer return to
    // the pool.
    Pool().clear();
}

}  // namespace engine
