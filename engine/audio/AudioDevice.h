// The output behind the audio sources: voices that play one clip each, a master gain and a pause
// of everything. Two implementations: OpenAL Soft on a real device, and a null device that keeps
// the same observable state (what plays, where each voice is in its clip, its gain) with the
// clock advanced by game time, for headless runs and tests.
//
// Positions are relative to the listener, in engine axes (+X right, +Y up, +Z ahead); gains are
// final per voice (volume, roll-off and blend already applied) and the master gain multiplies them.
#pragma once

#include <memory>
#include <string>

#include "engine/math/Vector3.h"

namespace engine {

class AudioClip;

struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    Vector3 position;  // listener-relative; zero plays straight ahead (no panning)
    bool loop = false;
};

class AudioDevice {
public:
    // OpenAL Soft's default mixing period, reported until a reset asks for another one.
    static constexpr int kDefaultBufferLength = 1024;
    static constexpr int kMinBufferLength = 16;
    static constexpr int kMaxBufferLength = 16384;

    virtual ~AudioDevice() = default;
    virtual bool isNull() const = 0;
    virtual std::string name() const = 0;

    // Starts a clip at `offset` seconds; returns the voice id (never 0), or 0 when no voice is free.
    virtual int Play(const std::shared_ptr<AudioClip>& clip, const VoiceParams& params, float offset) = 0;
    // Ends a voice; its id is not valid afterwards.
    virtual void Stop(int voice) = 0;
    virtual void SetPaused(int voice, bool paused) = 0;
    virtual void Update(int voice, const VoiceParams& params) = 0;
    virtual void Seek(int voice, float seconds) = 0;
    // Still in its clip: playing, or paused by SetPaused or the global pause.
    virtual bool IsAlive(int voice) const = 0;
    virtual float Time(int voice) const = 0;
    virtual float Gain(int voice) const = 0;

    virtual void SetMasterGain(float gain) = 0;
    virtual float masterGain() const = 0;
    virtual void SetAllPaused(bool paused) = 0;
    // Moves the null device's clock; the real device plays on its own.
    virtual void Advance(float seconds) { (void)seconds; }
    // Forgets the device copy of a clip that is going away.
    virtual void ReleaseClip(const AudioClip* clip) { (void)clip; }

    int sampleRate() const { return m_sampleRate; }
    int bufferLength() const { return m_bufferLength; }
    // Takes a new mixing period (kMinBufferLength..kMaxBufferLength samples); false leaves it.
    virtual bool Reset(int bufferLength) = 0;

protected:
    int m_sampleRate = 44100;
    int m_bufferLength = kDefaultBufferLength;
};

std::unique_ptr<AudioDevice> MakeNullAudioDevice();
// None when OpenAL Soft opens no device.
std::unique_ptr<AudioDevice> MakeOpenALDevice();

}  // namespace engine
