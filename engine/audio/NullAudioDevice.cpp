// The null output: every voice is a clock over its clip. The clock moves only in Advance (game
// time, times the pitch), so a voice started this frame begins its clip in the next audio step.
#include <cmath>
#include <map>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

namespace engine {

namespace {

class NullAudioDevice final : public AudioDevice {
public:
    bool isNull() const override { return true; }
    std::string name() const override { return "null"; }

    int Play(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params, float offset) override {
        // A return of 0 means no voice was started. Real ids count up from 1, so they never clash
        // with it, and the id of a finished voice is not handed out again while the counter runs.
        if (!clip || clip->samples() == 0) return 0;  // as the real device: nothing to play
        int id = m_next++;
        Voice v;
        v.clip = clip;
        v.params = params;
        v.time = offset;
        v.fresh = true;
        m_voices[id] = std::move(v);
        return id;
    }
    void Stop(int voice) override { m_voices.erase(voice); }
    void SetPaused(int voice, bool paused) override {
        if (auto* v = Find(voice)) v->paused = paused;
    }
    void Update(int voice, const VoiceParams& params) override {
        if (auto* v = Find(voice)) v->params = params;
    }
    void Seek(int voice, float seconds) override {
        // The time is stored as given. A position at or past the clip's end is dealt with by the
        // next Advance that runs, which wraps a looping voice and removes any other, even a paused
        // one.
        if (auto* v = Find(voice)) v->time = seconds;
    }
    bool IsAlive(int voice) const override { return m_voices.count(voice) != 0; }
    float Time(int voice) const override {
        auto it = m_voices.find(voice);
        return it == m_voices.end() ? 0.0f : it->second.time;
    }
    float Gain(int voice) const override {
        auto it = m_voices.find(voice);
        // This is the gain last sent for the voice, without the master gain mixed in.
        return it == m_voices.end() ? 0.0f : it->second.params.gain;
    }
    void SetMasterGain(float gain) override { m_master = gain; }
    float masterGain() const override { return m_master; }
    void SetAllPaused(bool paused) override { m_allPaused = paused; }

    void Advance(float seconds) override {
        // Written as a negated comparison so that a NaN step is turned away along with zero and
        // negative ones.
        if (m_allPaused || !(seconds > 0)) return;
        for (auto it = m_voices.begin(); it != m_voices.end();) {
            Voice& v = it->second;
            const float length = v.clip->length();
            // With an offset of 0.5, pitch 2 and steps of 0.1 s, the first step leaves the time at
            // 0.5 and the second moves it to 0.7.
            if (v.fresh)
                v.fresh = false;  // started during this frame: its clip begins now
            else if (!v.paused)
                v.time += seconds * v.params.pitch;
            if (v.time >= length) {
                if (v.params.loop && length > 0) {
                    // The remainder keeps the overshoot: a 2 s loop that reaches 2.3 goes on from
                    // 0.3. A looping clip of zero length takes the other branch, since fmod by
                    // zero gives NaN.
                    v.time = std::fmod(v.time, length);
                } else {
                    // Erasing yields the next voice, so the increment at the bottom must be
                    // skipped.
                    it = m_voices.erase(it);
                    continue;
                }
            }
            ++it;
        }
    }

    bool Reset(int bufferLength) override {
        if (bufferLength < kMinBufferLength || bufferLength > kMaxBufferLength) return false;
        m_bufferLength = bufferLength;
        return true;
    }

private:
    struct Voice {
        std::shared_ptr<AudioClip> clip;
        VoiceParams params;
        float time = 0;
        bool paused = false;
        bool fresh = false;
    };
    Voice* Find(int voice) {
        auto it = m_voices.find(voice);
        return it == m_voices.end() ? nullptr : &it->second;
    }

    std::map<int, Voice> m_voices;
    int m_next = 1;
    float m_master = 1.0f;
    bool m_allPaused = false;
};

}  // namespace

std::unique_ptr<AudioDevice> MakeNullAudioDevice() {
    return std::make_unique<NullAudioDevice>();
}

}  // namespace engine
