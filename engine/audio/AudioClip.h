// A sound held in memory as interleaved 16-bit samples: loaded from a WAV or OGG file under the
// resources ("sounds/concrete0"), decoded from bytes, or made in memory. Loading by path is cached,
// so every caller shares one clip; a missing or unreadable file gives none and one log line.
//
// An asynchronous load reads and decodes on a worker thread; its request becomes done in the audio
// step of a later frame (never at once), so routines can poll it.
#pragma once

#include <cstdint>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/resources/Asset.h"

namespace engine {

class AudioClip;

// The state of one asynchronous clip load.
class AudioClipRequest {
public:
    bool isDone() const { return m_done; }
    float progress() const { return m_done ? 1.0f : 0.0f; }
    // The clip once done; none when the load failed (or before it is done).
    const std::shared_ptr<AudioClip>& asset() const { return m_clip; }

private:
    friend class AudioClip;
    std::string m_path;
    std::string m_name;
    std::string m_file;                                                      // empty when nothing was found
    std::future<std::pair<std::shared_ptr<AudioClip>, std::string>> m_work;  // the clip, or why not
    std::shared_ptr<AudioClip> m_clip;
    bool m_done = false;
};

class AudioClip : public Asset {
public:
    // Caps on what a file may make us hold.
    static constexpr size_t kMaxFileBytes = 64u << 20;
    static constexpr size_t kMaxSamples = 64u << 20;  // all channels together
    static constexpr int kMaxChannels = 2;
    static constexpr int kMinFrequency = 1000;
    static constexpr int kMaxFrequency = 192000;

    // A ".wav" or ".ogg" under the resources.
    static std::shared_ptr<AudioClip> Load(std::string_view path);
    static std::shared_ptr<AudioClipRequest> LoadAsync(std::string_view path);
    // Decodes WAV (8 or 16-bit PCM, 32-bit float) or Ogg Vorbis bytes, told apart by their header;
    // none (with a log line naming `name`) for anything else.
    static std::shared_ptr<AudioClip> FromBytes(std::string name, const std::vector<uint8_t>& bytes);
    // Interleaved samples; none (with a log line) for a bad channel count or frequency.
    static std::shared_ptr<AudioClip> Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> samples);
    static void ClearCache();
    // Forgets the cached entries nothing else holds any more.
    static void UnloadUnused();
    // Finishes the asynchronous loads whose work is done; the audio step calls it once a frame.
    static void PollRequests();

    ~AudioClip() override;

    int channels() const { return m_channels; }
    int frequency() const { return m_frequency; }
    // Sample frames per channel.
    int samples() const { return static_cast<int>(m_data.size() / static_cast<size_t>(m_channels)); }
    // Seconds.
    float length() const { return static_cast<float>(samples()) / static_cast<float>(m_frequency); }
    const std::vector<int16_t>& data() const { return m_data; }

    AudioClip() = default;

private:
    int m_channels = 1;
    int m_frequency = 44100;
    std::vector<int16_t> m_data;
};

}  // namespace engine
