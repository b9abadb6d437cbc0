// Sound file readers: any bytes, as a WAV or an Ogg Vorbis file, decode to a clip within the caps
// or are refused with a reason, never crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    for (auto decode : {engine::audio::DecodeWav, engine::audio::DecodeOgg, engine::audio::DecodeSound}) {
        engine::audio::Pcm pcm = decode(data, size);
        if (pcm.error.empty()) {
            if (pcm.channels < 1 || pcm.channels > engine::AudioClip::kMaxChannels) std::abort();
            if (pcm.samples.size() > engine::AudioClip::kMaxSamples) std::abort();
        } else if (!pcm.samples.empty()) {
            std::abort();
        }
    }
    return 0;
}
