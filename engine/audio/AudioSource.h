// A sound emitter on an object: a clip with volume, pitch, loop and mute, played, paused and
// stopped, plus one-shots layered over it. A 3D source (spatial blend 1) is heard from where its
// object is, attenuated by its distance to the listener with one of three roll-offs:
//   Logarithmic: min / d, for d from min up to max (full volume closer than min, no further fall past max);
//   Linear: 1 at min falling to 0 at max;
//   Custom: a curve over d / max, so changing the max distance rescales it.
// The blend mixes the flat and the attenuated gain. Every audio step (once a frame) the source
// follows its object's transform and its fields; a source that is disabled or whose object goes
// inactive stops.
#pragma once

#include <memory>
#include <vector>

#include "engine/math/AnimationCurve.h"
#include "engine/math/Quaternion.h"
#include "engine/math/Vector3.h"
#include "engine/scene/Component.h"

namespace engine {

class AudioClip;
struct VoiceParams;

enum class AudioRolloffMode { Logarithmic = 0, Linear = 1, Custom = 2 };

// Where the active listener is; without one nothing is heard.
struct ListenerPose {
    bool present = false;
    Vector3 position;
    Quaternion rotation = Quaternion::identity();
};

class AudioSource : public Component {
public:
    AudioSource();
    ~AudioSource() override;

    std::shared_ptr<AudioClip> clip;
    float volume = 1.0f;  // 0..1
    float pitch = 1.0f;   // played at 0.01..3
    bool loop = false;
    bool mute = false;
    int priority = 128;         // 0 (highest) .. 256 (lowest); every source gets a voice while any is free
    float spatialBlend = 0.0f;  // 0 flat, 1 fully 3D
    float minDistance = 1.0f;
    float maxDistance = 500.0f;
    AudioRolloffMode rolloffMode = AudioRolloffMode::Logarithmic;

    void SetCustomCurve(const AnimationCurve& curve) { m_customCurve = curve; }
    const AnimationCurve& GetCustomCurve() const { return m_customCurve; }

    // Starts the clip from the beginning (or from the time set while stopped); nothing without a
    // clip, and nothing but a log line while the source is not active and enabled.
    void Play();
    // Ends the clip and the one-shots.
    void Stop();
    void Pause();
    void UnPause();
    // Plays a clip once at volume x volumeScale, over whatever the source plays; the source's
    // clip, loop and time are left alone.
    void PlayOneShot(const std::shared_ptr<AudioClip>& oneShot, float volumeScale = 1.0f);

    // The clip or a one-shot is playing (not while paused).
    bool isPlaying() const;
    // Seconds into the clip.
    float time() const;
    void SetTime(float seconds);

    // The roll-off alone at a distance from the listener.
    float Attenuation(float distance) const;
    // The gain the output holds for the clip's voice now (0 when the clip does not play).
    float outputGain() const;

    void OnDisable() override;

    // Live sources in creation order.
    static const std::vector<AudioSource*>& All();

    // The audio step: drops finished voices and hands the rest the current position and fields.
    void Refresh(const ListenerPose& listener);
    // The output went away: forget its voices.
    void DropVoices();

private:
    struct Shot {
        int voice = 0;
        float volumeScale = 1.0f;
        std::shared_ptr<AudioClip> clip;
    };
    VoiceParams Params(const ListenerPose& listener, float volumeScale) const;
    bool CanPlay(const char* what) const;

    AnimationCurve m_customCurve;
    std::shared_ptr<AudioClip> m_playing;  // the clip of the main voice
    int m_voice = 0;
    std::vector<Shot> m_shots;
    bool m_paused = false;
    float m_startTime = 0.0f;
};

}  // namespace engine
