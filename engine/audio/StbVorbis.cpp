// The one home of the stb_vorbis implementation in the program. Its heap goes through a tracker
// of ours, because a hostile stream leads the decoder astray in four ways: sizes computed from the
// stream wrap, and declared codebooks can be huge (so each decode has a heap budget), a decode that
// gives up halfway leaves allocations behind (freed when the decode scope ends), and the clean-up
// after a failed allocation can free pointers that were never set (ignored).
#include "engine/audio/StbVorbis.h"

#include <alloca.h>
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <unordered_map>

namespace engine::audio {

namespace {
// Real streams set up in well under a megabyte; a hostile one can declare codebooks whose set-up
// costs time in proportion to their size, so a decode gets this much heap and no more.
constexpr size_t kScopeBudget = size_t(16) << 20;
// Outside a scope (nothing of ours decodes there) single requests are still held to the budget.
struct Live {
    std::unordered_map<void*, size_t> blocks;
    size_t used = 0;
};
thread_local Live* t_live = nullptr;
}  // namespace

VorbisScope::VorbisScope() : m_previous(t_live) {
    t_live = new Live();
}

VorbisScope::~VorbisScope() {
    for (auto& [p, size] : t_live->blocks) ::free(p);
    delete t_live;
    t_live = static_cast<Live*>(m_previous);
}

void* VorbisMalloc(size_t size) {
    if (size == 0 || size > kScopeBudget) return nullptr;
    if (t_live && t_live->used + size > kScopeBudget) return nullptr;
    void* p = ::malloc(size);
    if (p && t_live) {
        t_live->blocks[p] = size;
        t_live->used += size;
    }
    return p;
}

// Inside a scope only pointers the scope handed out are given back to the heap: after a failed
// allocation the decoder may free pointers it never set.
void* VorbisRealloc(void* old, size_t size) {
    if (!old) return VorbisMalloc(size);
    if (size > kScopeBudget) return nullptr;
    if (!t_live) return ::realloc(old, size);
    auto it = t_live->blocks.find(old);
    if (it == t_live->blocks.end() || t_live->used - it->second + size > kScopeBudget) return nullptr;
    void* p = ::realloc(old, size);
    if (!p) return nullptr;
    t_live->used = t_live->used - it->second + size;
    t_live->blocks.erase(it);
    t_live->blocks[p] = size;
    return p;
}

void VorbisFree(void* p) {
    if (!p) return;
    if (t_live) {
        auto it = t_live->blocks.find(p);
        if (it == t_live->blocks.end()) return;
        t_live->used -= it->second;
        t_live->blocks.erase(it);
    }
    ::free(p);
}

}  // namespace engine::audio

#define malloc(size) engine::audio::VorbisMalloc(size)
#define realloc(p, size) engine::audio::VorbisRealloc(p, size)
#define free(p) engine::audio::VorbisFree(p)
#include <stb/stb_vorbis.h>
