/*
 * Listeners sit in one static list whose order decides who hears: OnEnable moves a listener to the
 * back, and the lookup walks from there to the first one that is active and enabled. Volume and
 * pause live in file statics, and their setters also pass them to the current output. AudioSystem
 * applies both again to an output it opens.
 */
#include "engine/audio/AudioListener.h"

#include <algorithm>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"

namespace engine {

namespace {
// Least recently enabled first.
std::vector<AudioListener*>& List() {
    static std::vector<AudioListener*> list;
    return list;
}
float g_volume = 1.0f;
bool g_pause = false;
}  // namespace

static ComponentType<AudioListener> kAudioListenerType("AudioListener");

AudioListener::AudioListener() {
    List().push_back(this);
}

AudioListener::~AudioListener() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

void AudioListener::OnEnable() {
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
    l.push_back(this);
}

float AudioListener::volume() {
    return g_volume;
}

void AudioListener::SetVolume(float volume) {
    g_volume = Mathf::Clamp01(volume);
    AudioSystem::Device().SetMasterGain(g_volume);
}

bool AudioListener::pause() {
    return g_pause;
}

void AudioListener::SetPause(bool paused) {
    g_pause = paused;
    AudioSystem::Device().SetAllPaused(paused);
}

AudioListener* AudioListener::Current() {
    auto& l = List();
    for (auto it = l.rbegin(); it != l.rend(); ++it)
        if ((*it)->gameObject() && (*it)->isActiveAndEnabled()) return *it;
    return nullptr;
}

// Changes the stored values only, not the device, so it has to run before the output opens and
// reads them.
void AudioListener::ResetStatics() {
    g_volume = 1.0f;
    g_pause = false;
}

}  // namespace engine
