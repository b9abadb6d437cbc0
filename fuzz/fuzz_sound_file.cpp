// Sound file readers: any bytes, as a WAV or an Ogg Vorbis file, decode to a clip within the caps
// or are refused with a reason, never crash. Each reader sees every input once: the dispatch by the
// first bytes decodes it with the reader it picks, and the other reader is handed it directly.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecode.h"

namespace {

void Check(const engine::audio::Pcm& pcm) {
    if (pcm.error.empty()) {
        if (pcm.channels < 1 || pcm.channels > engine::AudioClip::kMaxChannels) std::abort();
        if (pcm.samples.size() > engine::AudioClip::kMaxSamples) std::abort();
    } else if (!pcm.samples.empty()) {
        std::abort();
    }
}

bool Starts(const uint8_t* data, size_t size, const char* magic) {
    return size >= 4 && std::memcmp(data, magic, 4) == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Check(engine::audio::DecodeSound(data, size));
    // A second decode of what the dispatch decoded already would double the time an input costs.
    if (!Starts(data, size, "RIFF")) Check(engine::audio::DecodeWav(data, size));
    if (!Starts(data, size, "OggS")) Check(engine::audio::DecodeOgg(data, size));
    return 0;
}
