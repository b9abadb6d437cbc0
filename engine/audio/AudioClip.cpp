/*
 * Turns sound files into clips of 16-bit samples and shares them through a cache keyed by
 * lower-cased path. Load reads and decodes at once, while LoadAsync gives that work to a worker
 * thread and queues a request that PollRequests later completes and caches. The cache and the
 * queue have no lock, so everything except the worker's LoadFile call has to stay on one thread.
 */
#include "engine/audio/AudioClip.h"

#include <fstream>
#include <iterator>
#include <map>

#include "engine/audio/AudioDecode.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/Debug.h"
#include "engine/resources/Resources.h"
#include "engine/resources/Strings.h"

namespace engine {

namespace {

std::map<std::string, std::shared_ptr<AudioClip>>& Cache() {
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

// Holds a reference to each unfinished request, so a caller may drop its own without destroying
// the future, which would block until the worker ends.
std::vector<std::shared_ptr<AudioClipRequest>>& Pending() {
    static std::vector<std::shared_ptr<AudioClipRequest>> pending;
    return pending;
}

// A null clip means failure; `error` carries the reason when reading or decoding failed.
struct Loaded {
    std::shared_ptr<AudioClip> clip;
    std::string error;
};

// File to clip; no logging, so it may run on a worker thread.
Loaded LoadFile(const std::string& file, const std::string& name) {
    Loaded out;
    std::error_code ec;
    auto size = std::filesystem::file_size(file, ec);
    // Checked before the buffer is allocated, so an oversized file costs no memory.
    if (ec || size > AudioClip::kMaxFileBytes) {
        out.error = fmt::format("cannot read {} ({})", file, ec ? ec.message() : "too large");
        return out;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    std::ifstream in(file, std::ios::binary);
    // A file that failed to open and one shorter than its reported size both fail here.
    if (!in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()))) {
        out.error = fmt::format("cannot read {}", file);
        return out;
    }
    audio::Pcm pcm = audio::DecodeSound(bytes.data(), bytes.size());
    if (!pcm.error.empty()) {
        out.error = fmt::format("{}: {}", file, pcm.error);
        return out;
    }
    out.clip = AudioClip::Create(name, pcm.channels, pcm.frequency, std::move(pcm.samples));
    return out;
}

std::optional<std::filesystem::path> Find(std::string_view path) {
    return Resources::Resolve(path, {".wav", ".ogg"});
}

void LogMissing(std::string_view path) {
    Debug::LogWarningf("audio clip '{}' not found in the resources", path);
}

}  // namespace

// Returns null for a channel count or frequency outside the supported range. The check also keeps
// the division below from dividing by zero.
std::shared_ptr<AudioClip> AudioClip::Create(std::string name, int channels, int frequency,
                                             std::vector<int16_t> samples) {
    if (channels < 1 || channels > kMaxChannels || frequency < kMinFrequency || frequency > kMaxFrequency) {
        Debug::LogErrorf("audio clip '{}': {} channels at {} Hz is not supported", name, channels, frequency);
        return nullptr;
    }
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::move(name);
    clip->m_channels = channels;
    clip->m_frequency = frequency;
    // Cuts a trailing partial frame so that every frame has a sample for each channel: 7 stereo
    // samples become 7 / 2 * 2 = 6.
    samples.resize(samples.size() / static_cast<size_t>(channels) * static_cast<size_t>(channels));
    clip->m_data = std::move(samples);
    return clip;
}

// The result is neither cached nor given a resource path.
std::shared_ptr<AudioClip> AudioClip::FromBytes(std::string name, const std::vector<uint8_t>& bytes) {
    audio::Pcm pcm = audio::DecodeSound(bytes.data(), bytes.size());
    if (!pcm.error.empty()) {
        Debug::LogErrorf("audio clip '{}': {}", name, pcm.error);
        return nullptr;
    }
    return Create(std::move(name), pcm.channels, pcm.frequency, std::move(pcm.samples));
}

// Blocks until the file is decoded. Failures are not cached, so the next call tries the file
// again.
std::shared_ptr<AudioClip> AudioClip::Load(std::string_view path) {
    std::string key = ToLowerAscii(path);
    auto& cache = Cache();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto file = Find(path);
    if (!file) {
        LogMissing(path);
        return nullptr;
    }
    Loaded l = LoadFile(file->string(), file->stem().string());
    if (!l.clip) {
        Debug::LogErrorf("audio clip '{}': {}", path, l.error);
        return nullptr;
    }
    l.clip->SetResourcePath(std::string(path));
    cache.emplace(std::move(key), l.clip);
    return l.clip;
}

// Leaves the request in one of three forms: clip set (cached), work running (file found), or
// neither (missing). All three are queued, so even a cached clip is marked done only by
// PollRequests.
std::shared_ptr<AudioClipRequest> AudioClip::LoadAsync(std::string_view path) {
    auto req = std::make_shared<AudioClipRequest>();
    req->m_path = std::string(path);
    if (auto it = Cache().find(ToLowerAscii(path)); it != Cache().end()) {
        req->m_clip = it->second;
    } else if (auto file = Find(path)) {
        req->m_file = file->string();
        req->m_name = file->stem().string();
        // The worker gets its own copies of the strings and never touches the request. The async
        // policy matters: a deferred task would never report ready to the zero wait in
        // PollRequests.
        req->m_work = std::async(std::launch::async, [file = req->m_file, name = req->m_name] {
            Loaded l = LoadFile(file, name);
            return std::make_pair(std::move(l.clip), std::move(l.error));
        });
    }
    Pending().push_back(req);
    return req;
}

void AudioClip::PollRequests() {
    auto& pending = Pending();
    for (size_t i = 0; i < pending.size();) {
        auto& req = *pending[i];
        if (req.m_work.valid()) {
            // A zero wait only asks for the state, so polling never stalls on a running load.
            if (req.m_work.wait_for(std::chrono::seconds(0)) != std::future_status::ready) {
                ++i;
                continue;
            }
            auto [clip, error] = req.m_work.get();
            req.m_clip = std::move(clip);
            std::string key = ToLowerAscii(req.m_path);
            if (!req.m_clip) {
                Debug::LogErrorf("audio clip '{}': {}", req.m_path, error);
            } else if (auto it = Cache().find(key); it != Cache().end()) {
                req.m_clip = it->second;  // loaded meanwhile by another caller: share that one
            } else {
                req.m_clip->SetResourcePath(req.m_path);
                Cache().emplace(std::move(key), req.m_clip);
            }
        } else if (!req.m_clip) {
            LogMissing(req.m_path);
        }
        req.m_done = true;
        // Erasing moves the next request into slot `i`, so the index stays put. This may free the
        // request, so `req` must not be used afterwards.
        pending.erase(pending.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AudioClip::ClearCache() {
    Cache().clear();
}

void AudioClip::UnloadUnused() {
    auto& cache = Cache();
    // A count of 1 means only the cache still holds the clip.
    for (auto it = cache.begin(); it != cache.end();)
        it = it->second.use_count() <= 1 ? cache.erase(it) : std::next(it);
}

// Runs while the samples still exist, as members are destroyed after the destructor's body.
AudioClip::~AudioClip() {
    AudioSystem::ReleaseClip(this);
}

}  // namespace engine
