// The real output, on OpenAL Soft. Distance attenuation is ours (the sources send final gains), so
// OpenAL runs without a distance model and only pans by the listener-relative position. One OpenAL
// buffer per clip, made when the clip first plays; OpenAL sources are reused between voices.
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <set>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/io/Debug.h"

namespace engine {

namespace {

// OpenAL Soft mixes 256 sources by default; keep a few back for other users of the context.
constexpr size_t kMaxVoices = 240;

class OpenALDevice final : public AudioDevice {
public:
    OpenALDevice(ALCdevice* device, ALCcontext* context) : m_device(device), m_context(context) {
        ALCint rate = 0;
        alcGetIntegerv(m_device, ALC_FREQUENCY, 1, &rate);
        if (rate > 0) m_sampleRate = rate;
        alDistanceModel(AL_NONE);
        if (alcIsExtensionPresent(m_device, "ALC_SOFT_HRTF"))
            m_reset =
                reinterpret_cast<LPALCRESETDEVICESOFT>(alcGetProcAddress(m_device, "alcResetDeviceSOFT"));
    }

    ~OpenALDevice() override {
        for (auto& [id, v] : m_voices) m_free.push_back(v.source);
        for (ALuint s : m_free) {
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, 0);
        }
        if (!m_free.empty()) alDeleteSources(static_cast<ALsizei>(m_free.size()), m_free.data());
        for (auto& [clip, buffer] : m_buffers) alDeleteBuffers(1, &buffer);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m_context);
        alcCloseDevice(m_device);
    }

    bool isNull() const override { return false; }
    std::string name() const override {
        const ALCchar* n = alcGetString(m_device, ALC_DEVICE_SPECIFIER);
        return n ? n : "OpenAL";
    }

    int Play(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params, float offset) override {
        if (!clip || clip->samples() == 0) return 0;
        ALuint buffer = BufferOf(*clip);
        ALuint source = TakeSource();
        if (!buffer || !source) return 0;
        alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
        alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
        Apply(source, params);
        alSourcef(source, AL_SEC_OFFSET, std::clamp(offset, 0.0f, clip->length()));
        alSourcePlay(source);
        int id = m_next++;
        m_voices[id] = Voice{source, clip, false};
        if (m_allPaused) {
            alSourcePause(source);
            m_heldByPause.insert(id);
        }
        return id;
    }

    void Stop(int voice) override {
        auto it = m_voices.find(voice);
        if (it == m_voices.end()) return;
        alSourceStop(it->second.source);
        alSourcei(it->second.source, AL_BUFFER, 0);
        m_free.push_back(it->second.source);
        m_heldByPause.erase(voice);
        m_voices.erase(it);
    }

    void SetPaused(int voice, bool paused) override {
        auto it = m_voices.find(voice);
        if (it == m_voices.end() || it->second.paused == paused) return;
        it->second.paused = paused;
        if (paused) {
            if (State(it->second.source) == AL_PLAYING) alSourcePause(it->second.source);
            m_heldByPause.erase(voice);
        } else if (State(it->second.source) == AL_PAUSED) {
            if (m_allPaused)
                m_heldByPause.insert(voice);
            else
                alSourcePlay(it->second.source);
        }
    }

    void Update(int voice, const VoiceParams& params) override {
        if (auto it = m_voices.find(voice); it != m_voices.end()) Apply(it->second.source, params);
    }

    void Seek(int voice, float seconds) override {
        if (auto it = m_voices.find(voice); it != m_voices.end())
            alSourcef(it->second.source, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, it->second.clip->length()));
    }

    bool IsAlive(int voice) const override {
        auto it = m_voices.find(voice);
        if (it == m_voices.end()) return false;
        ALint s = State(it->second.source);
        return s == AL_PLAYING || s == AL_PAUSED;
    }

    float Time(int voice) const override {
        auto it = m_voices.find(voice);
        if (it == m_voices.end()) return 0.0f;
        ALfloat t = 0;
        alGetSourcef(it->second.source, AL_SEC_OFFSET, &t);
        return t;
    }

    float Gain(int voice) const override {
        auto it = m_voices.find(voice);
        if (it == m_voices.end()) return 0.0f;
        ALfloat g = 0;
        alGetSourcef(it->second.source, AL_GAIN, &g);
        return g;
    }

    void SetMasterGain(float gain) override { alListenerf(AL_GAIN, std::max(gain, 0.0f)); }
    float masterGain() const override {
        ALfloat g = 1;
        alGetListenerf(AL_GAIN, &g);
        return g;
    }

    void SetAllPaused(bool paused) override {
        if (paused == m_allPaused) return;
        m_allPaused = paused;
        if (paused) {
            for (auto& [id, v] : m_voices)
                if (!v.paused && State(v.source) == AL_PLAYING) {
                    alSourcePause(v.source);
                    m_heldByPause.insert(id);
                }
        } else {
            for (int id : m_heldByPause)
                if (auto it = m_voices.find(id); it != m_voices.end()) alSourcePlay(it->second.source);
            m_heldByPause.clear();
        }
    }

    void ReleaseClip(const AudioClip* clip) override {
        auto it = m_buffers.find(clip);
        if (it == m_buffers.end()) return;
        alDeleteBuffers(1, &it->second);
        m_buffers.erase(it);
    }

    // OpenAL Soft takes its mixing period from its configuration when the device opens and ignores
    // a refresh rate asked for in a reset of a playback device; the reset is still made, so a
    // library that honours it gets the new period, and the length asked for is what we report.
    bool Reset(int bufferLength) override {
        if (bufferLength < kMinBufferLength || bufferLength > kMaxBufferLength) return false;
        m_bufferLength = bufferLength;
        if (m_reset) {
            const ALCint attrs[] = {ALC_FREQUENCY, m_sampleRate, ALC_REFRESH,
                                    std::max(1, m_sampleRate / bufferLength), 0};
            if (!m_reset(m_device, attrs))
                Debug::LogWarning("audio: the output device did not take the reset");
        }
        return true;
    }

private:
    struct Voice {
        ALuint source = 0;
        std::shared_ptr<AudioClip> clip;  // the buffer stays while the voice holds it
        bool paused = false;
    };

    static ALint State(ALuint source) {
        ALint s = AL_STOPPED;
        alGetSourcei(source, AL_SOURCE_STATE, &s);
        return s;
    }

    static void Apply(ALuint source, const VoiceParams& p) {
        alSourcef(source, AL_GAIN, std::max(p.gain, 0.0f));
        alSourcef(source, AL_PITCH, std::clamp(p.pitch, 0.01f, 3.0f));
        // Our +Z is ahead; OpenAL's listener looks down -Z.
        alSource3f(source, AL_POSITION, p.position.x, p.position.y, -p.position.z);
        alSourcei(source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }

    ALuint BufferOf(const AudioClip& clip) {
        if (auto it = m_buffers.find(&clip); it != m_buffers.end()) return it->second;
        alGetError();
        ALuint buffer = 0;
        alGenBuffers(1, &buffer);
        const auto& data = clip.data();
        alBufferData(buffer, clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, data.data(),
                     static_cast<ALsizei>(data.size() * sizeof(int16_t)), clip.frequency());
        if (ALenum err = alGetError(); err != AL_NO_ERROR) {
            Debug::LogErrorf("audio: OpenAL refused clip '{}' (error {:#x})", clip.name, err);
            if (buffer) alDeleteBuffers(1, &buffer);
            return 0;
        }
        m_buffers[&clip] = buffer;
        return buffer;
    }

    ALuint TakeSource() {
        if (!m_free.empty()) {
            ALuint s = m_free.back();
            m_free.pop_back();
            return s;
        }
        if (m_voices.size() >= kMaxVoices) return 0;
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        return alGetError() == AL_NO_ERROR ? s : 0;
    }

    ALCdevice* m_device;
    ALCcontext* m_context;
    LPALCRESETDEVICESOFT m_reset = nullptr;
    std::map<const AudioClip*, ALuint> m_buffers;
    std::map<int, Voice> m_voices;
    std::vector<ALuint> m_free;
    std::set<int> m_heldByPause;  // voices the global pause holds, to resume with it
    int m_next = 1;
    bool m_allPaused = false;
};

// ALSA's own messages (it prints a line for every card and plug-in it fails to open), as its error
// handler gets them.
__attribute__((format(printf, 5, 6))) void AlsaMessage(const char* file, int line, const char* function,
                                                       int err, const char* format, ...) {
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    Debug::Logf("audio: ALSA {}:{} ({}): {}{}", file ? file : "?", line, function ? function : "?", text,
                err ? fmt::format(" (error {})", err) : std::string());
}

// The sound libraries write to stderr on their own, which a start without a sound device would fill
// with their failures: ALSA's messages go to the debug log instead, and OpenAL Soft's own log is off
// unless ALSOFT_LOGLEVEL asks for it. ALSA is loaded here only to set its handler, and stays loaded
// (OpenAL Soft loads the same library).
void QuietSoundLibraries() {
    static const bool kDone = [] {
        setenv("ALSOFT_LOGLEVEL", "0", /*overwrite=*/0);
        using Handler = void (*)(const char*, int, const char*, int, const char*, ...);
        if (void* alsa = dlopen("libasound.so.2", RTLD_NOW | RTLD_GLOBAL))
            if (void* set = dlsym(alsa, "snd_lib_error_set_handler"))
                reinterpret_cast<int (*)(Handler)>(set)(&AlsaMessage);
        return true;
    }();
    (void)kDone;
}

}  // namespace

std::unique_ptr<AudioDevice> MakeOpenALDevice() {
    QuietSoundLibraries();
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    ALCcontext* context = alcCreateContext(device, nullptr);
    if (!context || !alcMakeContextCurrent(context)) {
        if (context) alcDestroyContext(context);
        alcCloseDevice(device);
        return nullptr;
    }
    return std::make_unique<OpenALDevice>(device, context);
}

}  // namespace engine
