#include "engine/audio/AudioDecode.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/audio/AudioClip.h"
#include "engine/audio/StbVorbis.h"

namespace engine::audio {

namespace {

uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t U16(const uint8_t* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}

// Real streams, silence included, stay far below this many samples per byte of file.
constexpr size_t kOggSamplesPerByte = 512;

Pcm Fail(std::string why) {
    Pcm p;
    p.error = std::move(why);
    return p;
}

bool FormatOk(int channels, int frequency) {
    return channels >= 1 && channels <= AudioClip::kMaxChannels && frequency >= AudioClip::kMinFrequency &&
           frequency <= AudioClip::kMaxFrequency;
}

// The second packet of the first Ogg stream (the Vorbis comment header), put together from the
// pages' segments; false when the bytes end first.
bool OggCommentPacket(const uint8_t* data, size_t size, std::vector<uint8_t>& packet) {
    size_t pos = 0;
    int index = 0;
    std::vector<uint8_t> current;
    while (pos + 27 <= size && std::memcmp(data + pos, "OggS", 4) == 0) {
        const size_t segments = data[pos + 26];
        const uint8_t* table = data + pos + 27;
        size_t body = pos + 27 + segments;
        if (body > size) return false;
        for (size_t i = 0; i < segments; ++i) {
            const size_t len = table[i];
            if (body + len > size) return false;
            if (index == 1) current.insert(current.end(), data + body, data + body + len);
            body += len;
            if (len < 255) {  // a packet ends here
                if (index == 1) {
                    packet = std::move(current);
                    return true;
                }
                ++index;
            }
        }
        pos = body;
    }
    return false;
}

// The decoder trusts the comment header's counts, and one it cannot allocate for crashes it, so
// every count and length must fit in the packet that holds them.
bool CommentHeaderFits(const std::vector<uint8_t>& p) {
    if (p.size() < 7 + 4 || p[0] != 3 || std::memcmp(p.data() + 1, "vorbis", 6) != 0) return false;
    size_t pos = 7;
    auto take = [&](size_t n) {
        if (p.size() - pos < n) return false;
        pos += n;
        return true;
    };
    const size_t vendor = U32(p.data() + pos);
    if (!take(4) || !take(vendor) || p.size() - pos < 4) return false;
    const size_t count = U32(p.data() + pos);
    take(4);
    if (count > (p.size() - pos) / 4) return false;
    for (size_t i = 0; i < count; ++i) {
        if (p.size() - pos < 4) return false;
        const size_t len = U32(p.data() + pos);
        if (!take(4) || !take(len)) return false;
    }
    return true;
}

}  // namespace

Pcm DecodeWav(const uint8_t* data, size_t size) {
    if (size < 12 || std::memcmp(data, "RIFF", 4) != 0 || std::memcmp(data + 8, "WAVE", 4) != 0)
        return Fail("not a RIFF WAVE file");
    int format = 0, channels = 0, frequency = 0, bits = 0;
    const uint8_t* pcm = nullptr;
    size_t pcmBytes = 0;
    size_t pos = 12;
    while (pos + 8 <= size) {
        const uint8_t* chunk = data + pos;
        const size_t len = U32(chunk + 4);
        const size_t avail = size - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (len < 16 || len > avail) return Fail("bad fmt chunk");
            format = U16(chunk + 8);
            channels = U16(chunk + 10);
            frequency = static_cast<int>(std::min<uint32_t>(U32(chunk + 12), 1u << 30));
            bits = U16(chunk + 22);
            if (format == 0xFFFE && len >= 40) format = U16(chunk + 8 + 24);  // extensible: the sub-format
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            pcm = chunk + 8;
            pcmBytes = std::min(len, avail);  // a writer that never fixed up the size: take what is there
            break;
        }
        if (len > avail) break;
        pos += 8 + len + (len & 1);
    }
    if (format == 0) return Fail("no fmt chunk");
    if (!pcm) return Fail("no data chunk");
    if (!FormatOk(channels, frequency))
        return Fail("unsupported format (" + std::to_string(channels) + " channels, " +
                    std::to_string(frequency) + " Hz)");
    const bool pcm8 = format == 1 && bits == 8, pcm16 = format == 1 && bits == 16;
    const bool float32 = format == 3 && bits == 32;
    if (!pcm8 && !pcm16 && !float32)
        return Fail("unsupported sample encoding (format " + std::to_string(format) + ", " +
                    std::to_string(bits) + " bits)");
    const size_t frameBytes = static_cast<size_t>(bits / 8) * static_cast<size_t>(channels);
    const size_t count = pcmBytes / frameBytes * static_cast<size_t>(channels);
    if (count > AudioClip::kMaxSamples) return Fail("too long");
    Pcm out;
    out.channels = channels;
    out.frequency = frequency;
    out.samples.resize(count);
    for (size_t i = 0; i < count; ++i) {
        if (pcm8) {
            out.samples[i] = static_cast<int16_t>((static_cast<int>(pcm[i]) - 128) * 256);
        } else if (pcm16) {
            out.samples[i] = static_cast<int16_t>(U16(pcm + 2 * i));
        } else {
            uint32_t bitsOf = U32(pcm + 4 * i);
            float f;
            std::memcpy(&f, &bitsOf, 4);
            if (!std::isfinite(f)) f = 0;
            out.samples[i] = static_cast<int16_t>(std::lround(std::clamp(f, -1.0f, 1.0f) * 32767.0f));
        }
    }
    return out;
}

Pcm DecodeOgg(const uint8_t* data, size_t size) {
    if (size > AudioClip::kMaxFileBytes) return Fail("too large");
    std::vector<uint8_t> comments;
    if (!OggCommentPacket(data, size, comments) || !CommentHeaderFits(comments))
        return Fail("not a readable Ogg Vorbis stream (bad comment header)");
    VorbisScope scope;
    int err = 0;
    stb_vorbis* v = stb_vorbis_open_memory(data, static_cast<int>(size), &err, nullptr);
    if (!v) return Fail("not a readable Ogg Vorbis stream (error " + std::to_string(err) + ")");
    stb_vorbis_info info = stb_vorbis_get_info(v);
    const int channels = info.channels;
    const int frequency = static_cast<int>(std::min<unsigned>(info.sample_rate, 1u << 30));
    if (!FormatOk(channels, frequency)) {
        stb_vorbis_close(v);
        return Fail("unsupported format (" + std::to_string(channels) + " channels, " +
                    std::to_string(frequency) + " Hz)");
    }
    Pcm out;
    out.channels = channels;
    out.frequency = frequency;
    // The stated length only sizes the first allocation, and only up to a second of sound, since a
    // hostile stream can state anything; the decode itself stops at the cap.
    const size_t stated = static_cast<size_t>(stb_vorbis_stream_length_in_samples(v)) * channels;
    out.samples.reserve(std::min(stated, static_cast<size_t>(frequency) * channels));
    // A stream of tiny packets decodes to far more sound than real music or effects do per byte, so
    // besides the clip cap there is one on what a byte may stand for.
    const size_t limit =
        std::min(AudioClip::kMaxSamples, std::max(size * kOggSamplesPerByte, size_t(1) << 20));
    int16_t block[4096];
    for (;;) {
        int frames = stb_vorbis_get_samples_short_interleaved(v, channels, block, 4096);
        if (frames <= 0) break;
        const size_t n = static_cast<size_t>(frames) * static_cast<size_t>(channels);
        if (out.samples.size() + n > limit) {
            stb_vorbis_close(v);
            return Fail("too long");
        }
        out.samples.insert(out.samples.end(), block, block + n);
    }
    stb_vorbis_close(v);
    if (out.samples.empty()) return Fail("no samples");
    return out;
}

Pcm DecodeSound(const uint8_t* data, size_t size) {
    if (size >= 4 && std::memcmp(data, "OggS", 4) == 0) return DecodeOgg(data, size);
    if (size >= 4 && std::memcmp(data, "RIFF", 4) == 0) return DecodeWav(data, size);
    return Fail("neither WAV nor Ogg Vorbis");
}

}  // namespace engine::audio
