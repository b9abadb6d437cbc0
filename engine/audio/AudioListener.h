// The ears of the scene, put on camera objects. Of the listeners that are active and enabled, the
// most recently enabled one hears (so switching cameras by activating their objects moves the
// ears along); without one nothing is heard. The static volume is the master volume, and the static
// pause holds every sound where it is.
#pragma once

#include <vector>

#include "engine/scene/Component.h"

namespace engine {

class AudioListener : public Component {
public:
    AudioListener();
    ~AudioListener() override;

    void OnEnable() override;

    // 0..1.
    static float volume();
    static void SetVolume(float volume);
    static bool pause();
    static void SetPause(bool paused);

    // The listener that hears now; none when no listener is active and enabled.
    static AudioListener* Current();
    // Back to full volume, not paused (a new engine).
    static void ResetStatics();
};

}  // namespace engine
