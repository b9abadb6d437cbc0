// The audio facility's owner: opens the output (OpenAL Soft, or the null device for headless runs,
// with ALSOFT_DRIVERS=null, or when no device opens) and runs the audio step at the end of every
// frame: finished asynchronous clip loads, the null device's clock (game time), the active
// listener's pose, and every source's position, gain and finished voices.
#pragma once

#include "engine/audio/AudioSource.h"

namespace engine {

class AudioClip;
class AudioDevice;
class Engine;

class AudioSystem {
public:
    // Opens the output the engine's options allow and hooks the audio step into its frame.
    static void Install(Engine& engine);
    static void Shutdown();

    // Opens the real device unless `nullOnly`; falls back to the null device (one log line when a
    // device was wanted and none opened). Closes whatever was open before.
    static void Open(bool nullOnly);
    static void Close();

    // The open output; the null device while nothing is open.
    static AudioDevice& Device();
    static void Step(float deltaTime);
    static ListenerPose Listener();
    static void ReleaseClip(const AudioClip* clip);
};

}  // namespace engine
