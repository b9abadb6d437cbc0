// The one home of the stb_vorbis implementation in the program. Its heap goes through a tracker
// of ours, because a hostile stream leads the decoder astray in three ways: sizes computed from the
// stream wrap (so a request beyond a sane size fails), a decode that gives up halfway leaves
// allocations behind (freed when the decode scope ends), and the clean-up after a failed allocation
// can free pointers that were never set (ignored).
#include "engine/audio/StbVorbis.h"

#include <alloca.h>
#include <assert.h>
#include <limits.h>
#include <math.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <unordered_set>

namespace engine::audio {

namespace {
// 64 MiB: far beyond any set-up of a real stream.
constexpr size_t kMaxAllocation = size_t(64) << 20;
thread_local std::unordered_set<void*>* t_live = nullptr;
}  // namespace

VorbisScope::VorbisScope() : m_previous(t_live) {
    t_live = new std::unordered_set<void*>();
}

VorbisScope::~VorbisScope() {
    for (void* p : *t_live) ::free(p);
    delete t_live;
    t_live = static_cast<std::unordered_set<void*>*>(m_previous);
}

void* VorbisMalloc(size_t size) {
    if (size == 0 || size > kMaxAllocation) return nullptr;
    void* p = ::malloc(size);
    if (p && t_live) t_live->insert(p);
    return p;
}

// Inside a scope only pointers the scope handed out are given back to the heap: after a failed
// allocation the decoder may free pointers it never set.
void* VorbisRealloc(void* old, size_t size) {
    if (size > kMaxAllocation) return nullptr;
    if (old && t_live && !t_live->count(old)) return nullptr;
    void* p = ::realloc(old, size);
    if (p && t_live) {
        t_live->erase(old);
        t_live->insert(p);
    }
    return p;
}

void VorbisFree(void* p) {
    if (!p) return;
    if (t_live && t_live->erase(p) == 0) return;
    ::free(p);
}

}  // namespace engine::audio

#define malloc(size) engine::audio::VorbisMalloc(size)
#define realloc(p, size) engine::audio::VorbisRealloc(p, size)
#define free(p) engine::audio::VorbisFree(p)
#include <stb/stb_vorbis.h>
