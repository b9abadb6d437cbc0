// The real output: a clip played through OpenAL Soft's file-writing back end must reach the file.
// OpenAL Soft reads its driver list and configuration once per process, so the playing happens in a
// child process that sets them before its first OpenAL call.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecode.h"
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

class AudioOutput : public testsupport::EngineFixture {};

// Runs in the child: exit code 0 when the clip played on a real device and ended by itself.
int PlayThroughOpenAL() {
    AudioSystem::Open(false);
    if (AudioSystem::Device().isNull()) return 3;
    AudioConfiguration config = AudioSettings::GetConfiguration();
    config.dspBufferSize = 512;
    if (!AudioSettings::Reset(config) || AudioSettings::GetConfiguration().dspBufferSize != 512) return 4;
    GameObject* ears = GameObject::Create("camera");
    ears->AddComponent<AudioListener>();
    GameObject* box = GameObject::Create("box");
    box->transform()->SetPosition(Vector3(2, 0, 3));
    auto* source = box->AddComponent<AudioSource>();
    source->spatialBlend = 1.0f;
    std::vector<int16_t> tone(static_cast<size_t>(0.3 * 22050));
    for (size_t i = 0; i < tone.size(); ++i)
        tone[i] =
            static_cast<int16_t>(12000 * std::sin(2 * 3.14159265 * 440.0 * static_cast<double>(i) / 22050));
    source->clip = AudioClip::Create("tone", 1, 22050, std::move(tone));
    source->Play();
    if (!source->isPlaying()) return 5;
    bool ended = false;
    for (int i = 0; i < 200 && !ended; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        AudioSystem::Step(0.01f);
        ended = !source->isPlaying();
    }
    if (!ended) return 6;
    // Some silence after it, then close: the writer finishes the file when the device closes.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    AudioSystem::Close();
    return 0;
}

}  // namespace

TEST_F(AudioOutput, ClipReachesTheFileWriter) {
    const auto wav = userDir->path() / "out.wav";
    const auto conf = userDir->path() / "alsoft.conf";
    {
        std::ofstream c(conf);
        c << "sample-type = int16\nchannels = stereo\n\n[wave]\nfile = " << wav.string() << "\n";
    }
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        alarm(20);  // never outlive the test
        setenv("ALSOFT_DRIVERS", "wave", 1);
        setenv("ALSOFT_CONF", conf.c_str(), 1);
        _exit(PlayThroughOpenAL());
    }
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "child ended by signal " << WTERMSIG(status);
    ASSERT_EQ(WEXITSTATUS(status), 0) << "3: no device, 4: reset refused, 5: did not start, 6: did not end";

    std::ifstream in(wav, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    auto pcm = audio::DecodeWav(bytes.data(), bytes.size());
    ASSERT_EQ(pcm.error, "");
    ASSERT_EQ(pcm.channels, 2);
    // About 0.3 s of a tone at a good level; the source sits to the right, so the right channel is louder.
    size_t loud = 0;
    double left = 0, right = 0;
    for (size_t i = 0; i + 1 < pcm.samples.size(); i += 2) {
        loud += std::abs(pcm.samples[i]) > 1000 || std::abs(pcm.samples[i + 1]) > 1000;
        left += std::abs(pcm.samples[i]);
        right += std::abs(pcm.samples[i + 1]);
    }
    const size_t frames = static_cast<size_t>(0.3 * pcm.frequency);
    EXPECT_GT(loud, frames / 4) << "of " << pcm.samples.size() / 2 << " frames";
    EXPECT_LT(loud, frames * 2);
    EXPECT_GT(right, left * 1.2);
}
