// Sources and listeners on the null device: what plays, for how long in game time, how loud at a
// distance, which listener hears, pause and master volume, and the output's buffer setting.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSettings.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

// Plays a looping source against a listener through the fixture's frame steps and checks its gain,
// clip time and playing state. Tone builds the clips: mono at 10000 samples a second, so
// Tone(0.5f) holds 5000 samples and lasts half a second. The fixture places one listener and one
// emitter, and most tests change the source, advance game time and then read it back. Gain is read
// through GainAt, which moves the emitter and runs a frame first, because the output's gain
// follows the position at a step. Master volume and buffer length belong to the listener and
// settings classes rather than to a source, so those tests read the device or the settings.
std::shared_ptr<AudioClip> Tone(float seconds) {
    const int rate = 10000;
    std::vector<int16_t> s(static_cast<size_t>(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i)
        s[i] = static_cast<int16_t>(8000 * std::sin(0.2 * static_cast<double>(i)));
    return AudioClip::Create("tone", 1, rate, std::move(s));
}

class Audio : public testsupport::EngineFixture {
protected:
    // The base set-up runs first so that these objects are created in the engine it prepares. The
    // clip loops, so a test may run as many frames as it likes without the source ending; tests
    // about ending switch the loop off or use one-shots.
    void SetUp() override {
        EngineFixture::SetUp();
        ears = GameObject::Create("camera");
        ears->AddComponent<AudioListener>();
        emitter = GameObject::Create("emitter");
        source = emitter->AddComponent<AudioSource>();
        source->clip = Tone(1.0f);
        source->loop = true;
    }
    // The gain the output holds for the source at `distance` ahead of the listener.
    float GainAt(float distance) {
        // The listener stays at the origin, so z alone is the distance. Without the step, the
        // returned gain would still belong to the previous position.
        emitter->transform()->SetPosition(Vector3(0, 0, distance));
        Step();
        return source->outputGain();
    }

    GameObject* ears = nullptr;
    GameObject* emitter = nullptr;
    AudioSource* source = nullptr;
};

}  // namespace

TEST_F(Audio, HeadlessRunsUseTheNullDevice) {
    EXPECT_TRUE(AudioSystem::Device().isNull());
}

TEST_F(Audio, ThreeDGainFollowsEachRolloff) {
    source->spatialBlend = 1.0f;
    source->minDistance = 2.0f;
    source->maxDistance = 20.0f;
    // A curve over the distance as a fraction of the max distance: full up to a tenth, then a
    // straight fall to silence at the max.
    AnimationCurve curve({{0.0f, 1.0f, 0, 0}, {0.1f, 1.0f, 0, -1.0f / 0.9f}, {1.0f, 0.0f, -1.0f / 0.9f, 0}});
    // The falling part runs from (0.1, 1) to (1, 0), a slope of -1 / 0.9. Giving both of its end
    // tangents that same slope keeps the segment straight, which the half-way value of 0.5 below
    // depends on.
    source->SetCustomCurve(curve);
    source->Play();
    // With min 2 and max 20, the logarithmic gain is min / distance: 2 / 4 = 0.5 and 2 / 10 = 0.2,
    // held at 2 / 20 = 0.1 beyond the max. The linear gain is (max - distance) / (max - min): at
    // 11 that is 9 / 18 = 0.5. The custom curve is read at 11 / 20 = 0.55, giving 1 - 0.45 / 0.9 =
    // 0.5.
    struct Case {
        AudioRolloffMode mode;
        float distance, gain;
    } cases[] = {
        {AudioRolloffMode::Logarithmic, 0.0f, 1.0f},   {AudioRolloffMode::Logarithmic, 1.0f, 1.0f},
        {AudioRolloffMode::Logarithmic, 2.0f, 1.0f},   {AudioRolloffMode::Logarithmic, 4.0f, 0.5f},
        {AudioRolloffMode::Logarithmic, 10.0f, 0.2f},  {AudioRolloffMode::Logarithmic, 20.0f, 0.1f},
        {AudioRolloffMode::Logarithmic, 100.0f, 0.1f},  // no further fall past the max
        {AudioRolloffMode::Linear, 1.0f, 1.0f},        {AudioRolloffMode::Linear, 2.0f, 1.0f},
        {AudioRolloffMode::Linear, 11.0f, 0.5f},       {AudioRolloffMode::Linear, 15.5f, 0.25f},
        {AudioRolloffMode::Linear, 20.0f, 0.0f},       {AudioRolloffMode::Linear, 40.0f, 0.0f},
        {AudioRolloffMode::Custom, 1.0f, 1.0f},        {AudioRolloffMode::Custom, 2.0f, 1.0f},
        {AudioRolloffMode::Custom, 11.0f, 0.5f},       {AudioRolloffMode::Custom, 20.0f, 0.0f},
        {AudioRolloffMode::Custom, 30.0f, 0.0f},
    };
    for (auto& c : cases) {
        source->rolloffMode = c.mode;
        EXPECT_NEAR(GainAt(c.distance), c.gain, 1e-4f) << static_cast<int>(c.mode) << " at " << c.distance;
        // Attenuation gives the distance factor alone. It equals the output gain here because the
        // source is fully 3D and its volume is 1.
        EXPECT_NEAR(source->Attenuation(c.distance), c.gain, 1e-4f);
    }
    // The custom curve is over the fraction of the max distance: a larger max stretches it.
    source->rolloffMode = AudioRolloffMode::Custom;
    EXPECT_NEAR(GainAt(11.0f), 0.5f, 1e-4f);
    source->maxDistance = 40.0f;
    // 11 / 40 = 0.275 on the curve, so the gain rises from 0.5 to 1 - 0.175 / 0.9, about 0.806.
    EXPECT_NEAR(GainAt(11.0f), 1.0f - (11.0f / 40.0f - 0.1f) / 0.9f, 1e-4f);
}

TEST_F(Audio, BlendVolumeAndMuteScaleTheGain) {
    source->rolloffMode = AudioRolloffMode::Linear;
    source->minDistance = 0.0f;
    source->maxDistance = 10.0f;
    source->volume = 0.8f;
    source->Play();
    // With min 0 and max 10 the linear attenuation at 7.5 is 0.25. The blend mixes 1 with that
    // value before the volume scales it: at 0.5 the mix is 0.625, and 0.8 x 0.625 = 0.5.
    struct Case {
        float blend, distance, gain;
    } cases[] = {
        {0.0f, 7.5f, 0.8f},                          // flat: distance does not count
        {1.0f, 7.5f, 0.8f * 0.25f},                  // fully 3D
        {0.5f, 7.5f, 0.8f * (0.5f + 0.5f * 0.25f)},  // half way
        {1.0f, 0.0f, 0.8f},
    };
    for (auto& c : cases) {
        source->spatialBlend = c.blend;
        EXPECT_NEAR(GainAt(c.distance), c.gain, 1e-4f) << c.blend << " at " << c.distance;
    }
    source->mute = true;
    // The last case left the blend at 1, so without the mute the gain here would be 0.8 x 0.9 =
    // 0.72.
    EXPECT_EQ(GainAt(1.0f), 0.0f);
    EXPECT_TRUE(source->isPlaying()) << "muted still plays";
}

TEST_F(Audio, TheListenerOnTheActiveCameraHears) {
    source->spatialBlend = 1.0f;
    source->rolloffMode = AudioRolloffMode::Linear;
    source->minDistance = 0.0f;
    source->maxDistance = 100.0f;
    // A second camera far away, switched on after the first one: it hears.
    GameObject* far = GameObject::Create("deathcam");
    far->transform()->SetPosition(Vector3(0, 0, 90));
    // Switched off before the listener is added, so that listener first becomes active at
    // SetActive(true) below, after the camera's.
    far->SetActive(false);
    far->AddComponent<AudioListener>();
    source->Play();
    EXPECT_NEAR(GainAt(10.0f), 0.9f, 1e-4f);
    far->SetActive(true);
    // The emitter is still at z = 10, but the hearing listener is now at 90: the distance is 80
    // and the gain 1 - 80 / 100 = 0.2.
    EXPECT_NEAR(GainAt(10.0f), 0.2f, 1e-4f);
    // Back to the first when the far one goes off, and nothing heard without any.
    far->SetActive(false);
    EXPECT_NEAR(GainAt(10.0f), 0.9f, 1e-4f);
    ears->GetComponent<AudioListener>()->SetEnabled(false);
    EXPECT_EQ(GainAt(10.0f), 0.0f);
    EXPECT_TRUE(source->isPlaying());
}

TEST_F(Audio, OneShotEndsAfterItsLengthInGameTime) {
    auto shot = Tone(0.5f);
    source->PlayOneShot(shot, 0.5f);
    EXPECT_TRUE(source->isPlaying());
    // PlayOneShot also makes isPlaying true, while time() follows only the source's own clip,
    // which was never started.
    EXPECT_EQ(source->time(), 0.0f) << "the source's own clip is not playing";
    // 0.45 s falls just short of the 0.5 s clip, and the 0.1 s after it goes just past the end.
    StepSeconds(0.45f);
    EXPECT_TRUE(source->isPlaying());
    StepSeconds(0.1f);
    EXPECT_FALSE(source->isPlaying());
    // Several one-shots overlap; the source's clip and loop are left alone.
    source->PlayOneShot(shot);
    StepSeconds(0.25f);
    source->PlayOneShot(shot);
    // The second shot started at 0.25 s and runs to 0.75 s. At 0.6 s the first has ended and the
    // second has not; at 0.85 s both are over.
    StepSeconds(0.35f);
    EXPECT_TRUE(source->isPlaying()) << "the second one is still going";
    StepSeconds(0.25f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->clip->length(), 1.0f);
    // Nothing for no clip.
    source->PlayOneShot(nullptr);
    EXPECT_FALSE(source->isPlaying());
}

TEST_F(Audio, ClipTimeAdvancesWithGameTimeAndPitch) {
    Step();
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // The first frame after Play only starts the clip and adds no time, so n frames of 0.05 s from
    // a start give (n - 1) x 0.05 s.
    Step(1, 0.05f);
    EXPECT_EQ(source->time(), 0.0f) << "the clip starts with the frame after Play";
    Step(6, 0.05f);
    EXPECT_NEAR(source->time(), 0.3f, 1e-4f);
    source->pitch = 2.0f;
    // Time moves by frame time x pitch: 4 x 0.05 x 2 adds 0.4 to 0.3.
    Step(4, 0.05f);
    EXPECT_NEAR(source->time(), 0.7f, 1e-4f);
    // It loops: 0.7 + 2 x 0.2 wraps past the end of the 1-second clip.
    Step(4, 0.05f);
    EXPECT_NEAR(source->time(), 0.1f, 1e-4f);
    // Without the loop it ends at the end of the clip.
    source->loop = false;
    source->pitch = 1.0f;
    // From 0.1, 17 frames reach 0.95, still inside the clip. Two more would reach 1.05, so the
    // source ends and its time goes back to 0.
    Step(17, 0.05f);
    EXPECT_TRUE(source->isPlaying());
    Step(2, 0.05f);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
    // A time set while stopped is where the next Play starts.
    source->SetTime(0.6f);
    source->Play();
    Step(3, 0.05f);
    EXPECT_NEAR(source->time(), 0.7f, 1e-4f);
    source->Stop();
    EXPECT_FALSE(source->isPlaying());
    EXPECT_EQ(source->time(), 0.0f);
}

TEST_F(Audio, PauseHoldsTheSourceAndTheListenerPauseHoldsEverything) {
    auto shot = Tone(0.2f);
    Step();
    source->Play();
    Step(3, 0.05f);
    EXPECT_NEAR(source->time(), 0.1f, 1e-4f);
    source->Pause();
    EXPECT_FALSE(source->isPlaying());
    Step(10, 0.05f);
    EXPECT_NEAR(source->time(), 0.1f, 1e-4f);
    source->UnPause();
    EXPECT_TRUE(source->isPlaying());
    // Resuming costs no starting frame, unlike Play: both frames count, 0.1 + 0.1 = 0.2.
    Step(2, 0.05f);
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);

    AudioListener::SetPause(true);
    EXPECT_TRUE(AudioListener::pause());
    source->PlayOneShot(shot);
    // A full second passes, five times the shot's length, so the shot would have ended if the
    // listener pause did not hold it.
    Step(20, 0.05f);
    EXPECT_TRUE(source->isPlaying()) << "held, not ended";
    EXPECT_NEAR(source->time(), 0.2f, 1e-4f);
    source->loop = false;
    source->Stop();
    EXPECT_FALSE(source->isPlaying()) << "Stop ends the one-shots too";
    source->PlayOneShot(shot);
    AudioListener::SetPause(false);
    // Three frames cannot use up the shot's 0.2 s and six can, whether or not the first one only
    // starts it.
    Step(3, 0.05f);
    EXPECT_TRUE(source->isPlaying());
    Step(3, 0.05f);
    EXPECT_FALSE(source->isPlaying()) << "the one-shot ran its 0.2 seconds once the pause ended";
}

TEST_F(Audio, MasterVolumeGoesToTheOutput) {
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(0.3f);
    EXPECT_FLOAT_EQ(AudioListener::volume(), 0.3f);
    EXPECT_FLOAT_EQ(AudioSystem::Device().masterGain(), 0.3f);
    source->Play();
    Step();
    EXPECT_FLOAT_EQ(source->outputGain(), 1.0f) << "the master volume is not folded into each source";
    // Values outside 0 to 1 are clamped: 7 becomes 1 and -1 becomes 0.
    AudioListener::SetVolume(7.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(-1.0f);
    EXPECT_EQ(AudioSystem::Device().masterGain(), 0.0f);
    // A new engine starts at full volume.
    StartEngine();
    // The call with -1 left the volume at 0, so reading 1 here shows that starting the engine
    // resets it.
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_EQ(AudioSystem::Device().masterGain(), 1.0f);
}

TEST_F(Audio, DisabledSourcesDoNotPlayAndStopWhenSwitchedOff) {
    source->Play();
    emitter->SetActive(false);
    EXPECT_FALSE(source->isPlaying());
    // Both ways of playing are refused while the object is inactive, and the refusal is logged.
    source->Play();
    source->PlayOneShot(source->clip);
    EXPECT_FALSE(source->isPlaying());
    EXPECT_TRUE(Logged("Play while it is disabled or inactive"));
    emitter->SetActive(true);
    // The object is active again, so this covers the component's own enabled flag.
    source->SetEnabled(false);
    source->Play();
    EXPECT_FALSE(source->isPlaying());
    source->SetEnabled(true);
    source->Play();
    EXPECT_TRUE(source->isPlaying());
    // Destroyed while playing: its voice goes with it.
    Object::DestroyImmediate(emitter);
    Step();
    EXPECT_TRUE(AudioSource::All().empty());
}

TEST_F(Audio, SourcesComeFromSceneFiles) {
    LoadSceneJson(R"({"objects": [{"name": "cam", "components": [{"type": "AudioListener"}]},
        {"name": "box", "components": [{"type": "AudioSource", "clip": "sounds/hitmark", "volume": 0.25,
          "loop": true, "spatialBlend": 1, "minDistance": 0.5, "maxDistance": 32, "rolloffMode": 1}]}]})");
    auto* box = GameObject::Find("box");
    ASSERT_TRUE(box);
    auto* s = box->GetComponent<AudioSource>();
    ASSERT_TRUE(s);
    ASSERT_TRUE(s->clip);
    EXPECT_EQ(s->clip->name, "hitmark");
    EXPECT_EQ(s->rolloffMode, AudioRolloffMode::Linear);
    EXPECT_FALSE(s->isPlaying()) << "nothing plays by itself";
    s->Play();
    Step();
    // Neither object is given a position, so the distance is 0, below minDistance, and only the
    // volume of 0.25 remains.
    EXPECT_FLOAT_EQ(s->outputGain(), 0.25f);
}

TEST_F(Audio, BufferLengthSetting) {
    EXPECT_EQ(AudioSettings::GetConfiguration().dspBufferSize, 1024);
    auto config = AudioSettings::GetConfiguration();
    // Ending on 256 rather than the default 1024 lets the checks below tell a kept setting from a
    // reset one.
    for (int length : {256, 512, 1024, 256}) {
        config.dspBufferSize = length;
        EXPECT_TRUE(AudioSettings::Reset(config));
        EXPECT_EQ(AudioSettings::GetConfiguration().dspBufferSize, length);
    }
    for (int bad : {0, -256, 1 << 20}) {
        config.dspBufferSize = bad;
        EXPECT_FALSE(AudioSettings::Reset(config)) << bad;
        // A refused Reset leaves the last accepted length in force, although config itself now
        // holds the bad one.
        EXPECT_EQ(AudioSettings::GetConfiguration().dspBufferSize, 256);
    }
    EXPECT_TRUE(Logged("buffer length of 0 samples is not possible"));
    // Kept when the output is opened again.
    AudioSystem::Open(true);
    EXPECT_EQ(AudioSettings::GetConfiguration().dspBufferSize, 256);
    EXPECT_GT(AudioSettings::outputSampleRate(), 0);
}
