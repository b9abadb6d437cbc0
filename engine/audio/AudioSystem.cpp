/*
 * Owns the single audio output and drives it once a frame. Install opens the output and hooks Step
 * to the end of the frame; Step finishes clip loads, refreshes every source against one listener
 * pose, then moves the device clock. Shutdown takes the hook away and closes the output. It must
 * run while the engine still exists, since only a plain pointer to it is kept.
 */
#include "engine/audio/AudioSystem.h"

#include <cstdlib>
#include <memory>
#include <string_view>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/io/Debug.h"
#include "engine/scene/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/time/Time.h"

namespace engine {

namespace {

struct State {
    std::unique_ptr<AudioDevice> device;
    int bufferLength = AudioDevice::kDefaultBufferLength;  // kept across reopening the output
    // 0 while no hook is registered.
    int hook = 0;
    Engine* hookEngine = nullptr;
};

// Never destroyed: clips in static caches release their device copies during exit.
State& S() {
    static State* s = new State;
    return *s;
}

bool NullDriverAsked() {
    const char* drivers = std::getenv("ALSOFT_DRIVERS");
    // Matches the whole value only, so a list of drivers that contains null still tries the real
    // device.
    return drivers && std::string_view(drivers) == "null";
}

}  // namespace

void AudioSystem::Install(Engine& engine) {
    // Comes before Open, which copies the listener's volume and pause to the new device.
    AudioListener::ResetStatics();
    S().bufferLength = AudioDevice::kDefaultBufferLength;
    Open(engine.options().headless || NullDriverAsked());
    S().hookEngine = &engine;
    S().hook = engine.AddHook(FramePhase::EndOfFrame, [] { Step(Time::deltaTime()); });
}

void AudioSystem::Shutdown() {
    State& s = S();
    if (s.hookEngine && s.hook) s.hookEngine->RemoveHook(s.hook);
    s.hook = 0;
    s.hookEngine = nullptr;
    Close();
}

void AudioSystem::Open(bool nullOnly) {
    Close();
    State& s = S();
    if (!nullOnly) {
        s.device = MakeOpenALDevice();
        if (!s.device) Debug::LogWarning("audio: no output device opened; sounds go to the null device");
    }
    if (!s.device) s.device = MakeNullAudioDevice();
    s.device->SetMasterGain(AudioListener::volume());
    s.device->SetAllPaused(AudioListener::pause());
    // A new device starts with its own buffer length, so one chosen earlier through AudioSettings
    // is asked for again.
    if (s.bufferLength != s.device->bufferLength()) s.device->Reset(s.bufferLength);
}

void AudioSystem::Close() {
    State& s = S();
    if (!s.device) return;
    // Sources forget their ids before the device goes, or they would use them on the next one,
    // where the same number could be another voice.
    for (AudioSource* src : AudioSource::All()) src->DropVoices();
    s.device.reset();
}

AudioDevice& AudioSystem::Device() {
    State& s = S();
    // Lets sources and settings be used before Open or after Close: they get a null device instead
    // of a missing one.
    if (!s.device) s.device = MakeNullAudioDevice();
    return *s.device;
}

ListenerPose AudioSystem::Listener() {
    ListenerPose pose;
    if (AudioListener* l = AudioListener::Current()) {
        pose.present = true;
        pose.position = l->transform()->position();
        pose.rotation = l->transform()->rotation();
    }
    return pose;
}

void AudioSystem::Step(float deltaTime) {
    AudioClip::PollRequests();
    const ListenerPose pose = Listener();
    // Refreshing touches no other source, so the list holds still while we walk it.
    for (AudioSource* src : AudioSource::All()) src->Refresh(pose);
    // The null device's clock runs after the refresh, so a pitch set this frame counts this frame.
    Device().Advance(deltaTime);
}

void AudioSystem::ReleaseClip(const AudioClip* clip) {
    // Reads the pointer directly, since Device() would create a null device just to release a clip
    // from it.
    if (auto& d = S().device) d->ReleaseClip(clip);
}

AudioConfiguration AudioSettings::GetConfiguration() {
    AudioConfiguration c;
    c.dspBufferSize = AudioSystem::Device().bufferLength();
    c.sampleRate = AudioSystem::Device().sampleRate();
    return c;
}

bool AudioSettings::Reset(const AudioConfiguration& config) {
    if (!AudioSystem::Device().Reset(config.dspBufferSize)) {
        Debug::LogErrorf("audio: a buffer length of {} samples is not possible ({} to {})",
                         config.dspBufferSize, AudioDevice::kMinBufferLength, AudioDevice::kMaxBufferLength);
        return false;
    }
    // Stored only after the device accepts it, so a refused length is not tried again when the
    // output reopens.
    S().bufferLength = config.dspBufferSize;
    return true;
}

int AudioSettings::outputSampleRate() {
    return AudioSystem::Device().sampleRate();
}

}  // namespace engine
