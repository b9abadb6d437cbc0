// Decoders of the sound files the clips load: RIFF WAV and Ogg Vorbis, to interleaved 16-bit
// samples. Bounded readers: sizes and counts from the file are checked against the clip caps before
// anything is allocated, and a bad file gives an error text instead of a result. Safe to run on a
// worker thread (no logging, no shared state).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine::audio {

struct Pcm {
    int channels = 0;
    int frequency = 0;
    std::vector<int16_t> samples;  // interleaved
    std::string error;             // empty on success
};

Pcm DecodeWav(const uint8_t* data, size_t size);
Pcm DecodeOgg(const uint8_t* data, size_t size);
// Picks the decoder by the header ("RIFF....WAVE" or "OggS").
Pcm DecodeSound(const uint8_t* data, size_t size);

}  // namespace engine::audio
