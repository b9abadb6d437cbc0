/*
 * Keeps one voice for the clip and a list of one-shot voices, all known by ids from the output.
 * Play, pause and stop act on the output at once, while changed fields and movement reach it
 * through Refresh, which also clears finished voices. Params works out gain and position for both
 * kinds of voice, with Attenuation for the distance part. An id means something only to the output
 * that gave it, so DropVoices must run before that output goes.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSystem.h"
#include "engine/io/Debug.h"
#include "engine/math/Mathf.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"

namespace engine {

namespace {
std::vector<AudioSource*>& List() {
    // Never freed: sources still alive while the process exits remove themselves from it.
    static auto* list = new std::vector<AudioSource*>;
    return *list;
}
}  // namespace

// clang-format off
static ComponentType<AudioSource> kAudioSourceType("AudioSource", {
    Field("clip", &AudioSource::clip),
    Field("volume", &AudioSource::volume),
    Field("pitch", &AudioSource::pitch),
    Field("loop", &AudioSource::loop),
    Field("mute", &AudioSource::mute),
    Field("priority", &AudioSource::priority),
    Field("spatialBlend", &AudioSource::spatialBlend),
    Field("minDistance", &AudioSource::minDistance),
    Field("maxDistance", &AudioSource::maxDistance),
    Field("rolloffMode", &AudioSource::rolloffMode),
});
// clang-format on

AudioSource::AudioSource() {
    List().push_back(this);
}

AudioSource::~AudioSource() {
    // Ends the voices while the source is still listed; afterwards no Refresh would reach them to
    // give their ids back.
    Stop();
    auto& l = List();
    l.erase(std::remove(l.begin(), l.end(), this), l.end());
}

const std::vector<AudioSource*>& AudioSource::All() {
    return List();
}

float AudioSource::Attenuation(float distance) const {
    const float maxD = std::max(maxDistance, 0.0f);
    // Holds min to at most max, so min 10 with max 5 counts as 5.
    const float minD = std::clamp(minDistance, 0.0f, maxD);
    const float d = std::max(distance, 0.0f);
    switch (rolloffMode) {
        case AudioRolloffMode::Logarithmic:
            // With min 1 and max 500, a distance of 4 gives 0.25 and 1000 gives 1/500. A min of 0
            // is full volume at the listener itself and silence anywhere else.
            if (d <= minD || minD <= 0) return d <= minD ? 1.0f : 0.0f;
            return minD / std::min(d, std::max(maxD, minD));
        case AudioRolloffMode::Linear:
            if (d <= minD) return 1.0f;
            // Also catches an empty range, which would divide by zero below. With min 1 and max 5,
            // a distance of 2 gives 3/4.
            if (d >= maxD || maxD <= minD) return 0.0f;
            return (maxD - d) / (maxD - minD);
        case AudioRolloffMode::Custom:
            // Without a range to divide by, any distance above 0 reads the end of the curve.
            if (maxD <= 0) return Mathf::Clamp01(m_customCurve.Evaluate(d > 0 ? 1.0f : 0.0f));
            return Mathf::Clamp01(m_customCurve.Evaluate(d / maxD));
    }
    return 1.0f;
}

VoiceParams AudioSource::Params(const ListenerPose& listener, float volumeScale) const {
    VoiceParams p;
    p.pitch = std::clamp(pitch, 0.01f, 3.0f);
    p.loop = false;
    // Silence is a gain of 0, not a stop: the voice keeps its pitch and moves on through the clip,
    // so unmuting picks it up further along.
    if (mute || !listener.present || !transform()) {
        p.gain = 0.0f;
        return p;
    }
    const float blend = Mathf::Clamp01(spatialBlend);
    const Vector3 offset = transform()->position() - listener.position;
    const float d = offset.magnitude();
    const float g3d = blend > 0 ? Attenuation(d) : 1.0f;
    // At volume 1, blend 0.5 and an attenuation of 0.25 the gain is 0.5 + 0.125 = 0.625.
    p.gain = Mathf::Clamp01(volume) * std::max(volumeScale, 0.0f) * ((1.0f - blend) + blend * g3d);
    // A flat source sounds straight ahead; blending moves it towards its real direction.
    const Vector3 rel = Quaternion::Inverse(listener.rotation) * offset;
    // An offset of (3, 0, 4) from an unturned listener is placed at (0, 0, 5) when flat, (1.5, 0,
    // 4.5) at blend 0.5 and (3, 0, 4) at blend 1.
    p.position = Vector3::Lerp(Vector3(0, 0, d), rel, blend);
    return p;
}

bool AudioSource::CanPlay(const char* what) const {
    if (isActiveAndEnabled()) return true;
    Debug::LogWarningf("audio source on '{}': {} while it is disabled or inactive",
                       gameObject() ? gameObject()->name : std::string(), what);
    return false;
}

void AudioSource::Play() {
    if (!CanPlay("Play")) return;
    AudioDevice& out = AudioSystem::Device();
    if (m_voice) out.Stop(m_voice);
    m_voice = 0;
    m_playing.reset();
    m_paused = false;
    // The pause flag covers the whole source, so clearing it must also let held one-shots go on
    // from where they were.
    for (auto& s : m_shots) out.SetPaused(s.voice, false);
    // The stored start time serves one Play and is used up even when there is no clip.
    const float start = m_startTime;
    m_startTime = 0.0f;
    if (!clip) return;
    VoiceParams p = Params(AudioSystem::Listener(), 1.0f);
    p.loop = loop;
    m_voice = out.Play(clip, p, std::clamp(start, 0.0f, clip->length()));
    if (m_voice) m_playing = clip;
}

void AudioSource::Stop() {
    AudioDevice& out = AudioSystem::Device();
    if (m_voice) out.Stop(m_voice);
    for (auto& s : m_shots) out.Stop(s.voice);
    m_voice = 0;
    m_playing.reset();
    m_shots.clear();
    m_paused = false;
    m_startTime = 0.0f;
}

void AudioSource::Pause() {
    // Set even when nothing plays, because PlayOneShot reads it to hold back a shot started during
    // the pause.
    m_paused = true;
    AudioDevice& out = AudioSystem::Device();
    if (m_voice) out.SetPaused(m_voice, true);
    for (auto& s : m_shots) out.SetPaused(s.voice, true);
}

void AudioSource::UnPause() {
    m_paused = false;
    AudioDevice& out = AudioSystem::Device();
    if (m_voice) out.SetPaused(m_voice, false);
    for (auto& s : m_shots) out.SetPaused(s.voice, false);
}

void AudioSource::PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale) {
    if (!oneShot || !CanPlay("PlayOneShot")) return;
    AudioDevice& out = AudioSystem::Device();
    int voice = out.Play(oneShot, Params(AudioSystem::Listener(), volumeScale), 0.0f);
    if (!voice) return;
    if (m_paused) out.SetPaused(voice, true);
    // The scale is kept because Refresh computes the shot's gain anew each step and would
    // otherwise lose it.
    m_shots.push_back({voice, volumeScale, oneShot});
}

bool AudioSource::isPlaying() const {
    // Only this source's own pause counts here; under the listener's global pause the voices stay
    // alive and this still gives true.
    if (m_paused) return false;
    const AudioDevice& out = AudioSystem::Device();
    if (m_voice && out.IsAlive(m_voice)) return true;
    for (const auto& s : m_shots)
        if (out.IsAlive(s.voice)) return true;
    return false;
}

float AudioSource::time() const {
    const AudioDevice& out = AudioSystem::Device();
    if (m_voice && out.IsAlive(m_voice)) return out.Time(m_voice);
    // Once the clip has ended this is 0, unless SetTime has stored a start for the next Play.
    return m_startTime;
}

void AudioSource::SetTime(float seconds) {
    const float length = clip ? clip->length() : 0.0f;
    const float t = std::clamp(seconds, 0.0f, length);
    AudioDevice& out = AudioSystem::Device();
    // A live voice jumps at once; otherwise the time waits for Play. Stop clears it, so set it
    // after stopping, not before.
    if (m_voice && out.IsAlive(m_voice))
        out.Seek(m_voice, t);
    else
        m_startTime = t;
}

float AudioSource::outputGain() const {
    const AudioDevice& out = AudioSystem::Device();
    return m_voice && out.IsAlive(m_voice) ? out.Gain(m_voice) : 0.0f;
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::Refresh(const ListenerPose& listener) {
    AudioDevice& out = AudioSystem::Device();
    // A finished voice still has its id, so it is stopped to end that id before the source forgets
    // it. The clip field is not read here: a new clip is heard from the next Play.
    if (m_voice && !out.IsAlive(m_voice)) {
        out.Stop(m_voice);
        m_voice = 0;
        m_playing.reset();
    }
    m_shots.erase(std::remove_if(m_shots.begin(), m_shots.end(),
                                 [&out](const Shot& s) {
                                     if (out.IsAlive(s.voice)) return false;
                                     out.Stop(s.voice);
                                     return true;
                                 }),
                  m_shots.end());
    if (m_voice) {
        VoiceParams p = Params(listener, 1.0f);
        // Params leaves loop off, which is what one-shots need, so the main voice sets it on each
        // update.
        p.loop = loop;
        out.Update(m_voice, p);
    }
    for (const auto& s : m_shots) out.Update(s.voice, Params(listener, s.volumeScale));
}

// Makes no calls to the output, which is about to be destroyed. The pause flag and start time
// stay, but nothing resumes by itself on the next output.
void AudioSource::DropVoices() {
    m_voice = 0;
    m_playing.reset();
    m_shots.clear();
}

}  // namespace engine
