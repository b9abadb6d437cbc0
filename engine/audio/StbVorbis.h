// stb_vorbis's declarations, and the scope every use of it runs in: the heap a decode leaves
// behind (a stream it gave up on) is freed when the scope ends. One scope per decode and thread.
#pragma once

#include <cstddef>

#define STB_VORBIS_HEADER_ONLY
#include <stb/stb_vorbis.h>
#undef STB_VORBIS_HEADER_ONLY

namespace engine::audio {

class VorbisScope {
public:
    VorbisScope();
    ~VorbisScope();
    VorbisScope(const VorbisScope&) = delete;
    VorbisScope& operator=(const VorbisScope&) = delete;

private:
    void* m_previous;
};

void* VorbisMalloc(size_t size);
void* VorbisRealloc(void* old, size_t size);
void VorbisFree(void* p);

}  // namespace engine::audio
