// Clips: WAV decoding and its refusals, the built-in stand-in sounds, missing clips, and loads in
// the background that finish in a later frame.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDecode.h"
#include "engine/resources/Resources.h"
#include "tests/support/EngineFixture.h"

using namespace engine;

namespace {

class AudioClips : public testsupport::EngineFixture {
protected:
    // Loaded clips are kept by path for the whole process. Without clearing them, a clip from an
    // earlier test would be handed out again and the loading under test would not happen.
    void SetUp() override {
        AudioClip::ClearCache();
        EngineFixture::SetUp();
    }
    // Counts log entries and not occurrences, so a message that holds `part` twice adds one.
    size_t Count(const std::string& part) const {
        size_t n = 0;
        for (auto& l : log) n += l.message.find(part) != std::string::npos;
        return n;
    }
};

// Low byte first, as WAV files store numbers: 1000 is 0x03E8 and becomes E8 03.
void Put16(std::vector<uint8_t>& b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}
// The low half goes first, which keeps all four bytes in little-endian order.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
    Put16(b, static_cast<uint16_t>(v));
    Put16(b, static_cast<uint16_t>(v >> 16));
}

// A WAV file with the given fmt fields and data bytes; `dataSize` overrides the stated length.
std::vector<uint8_t> Wav(uint16_t format, uint16_t channels, uint32_t rate, uint16_t bits,
                         const std::vector<uint8_t>& data, int64_t dataSize = -1) {
    // The RIFF size is left at 0, so the decoder must go by the data it was given and not by this
    // field.
    std::vector<uint8_t> b = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    // An unknown chunk first: readers must skip what they do not know.
    b.insert(b.end(), {'L', 'I', 'S', 'T', 3, 0, 0, 0, 'a', 'b', 'c', 0});
    // The LIST chunk before this one states 3 bytes but takes up 4, because RIFF chunks are padded
    // to an even length. A reader that forgets the padding byte misses this chunk.
    b.insert(b.end(), {'f', 'm', 't', ' '});
    Put32(b, 16);
    Put16(b, format);
    Put16(b, channels);
    Put32(b, rate);
    Put32(b, rate * channels * bits / 8);
    Put16(b, static_cast<uint16_t>(channels * bits / 8));
    Put16(b, bits);
    b.insert(b.end(), {'d', 'a', 't', 'a'});
    // A negative `dataSize` stands for the true length, which leaves 0 and everything above it
    // free for wrong lengths.
    Put32(b, dataSize < 0 ? static_cast<uint32_t>(data.size()) : static_cast<uint32_t>(dataSize));
    b.insert(b.end(), data.begin(), data.end());
    return b;
}

}  // namespace

TEST(AudioDecode, WavEncodingsBecomeSixteenBitSamples) {
    std::vector<uint8_t> pcm16;
    for (int16_t v : {int16_t(1000), int16_t(-1000), int16_t(32767), int16_t(-32768)})
        Put16(pcm16, static_cast<uint16_t>(v));
    std::vector<uint8_t> float32;
    for (float f : {0.5f, -1.0f, 2.0f, 0.0f}) {
        // Copies the float's bit pattern, as the file holds the raw IEEE bytes and not a converted
        // number.
        uint32_t u;
        std::memcpy(&u, &f, 4);
        Put32(float32, u);
    }
    // 8-bit samples are unsigned around 128 and are scaled by 256: 255 gives 127 * 256 = 32512 and
    // 0 gives -32768. Floats are scaled by 32767, so 0.5 becomes 16384 after rounding and -1
    // becomes -32767, while 2.0 is held to 32767. Stereo samples stay interleaved, left before
    // right.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        int channels, frequency;
        std::vector<int16_t> samples;
    } cases[] = {
        {"16-bit mono", Wav(1, 1, 22050, 16, pcm16), 1, 22050, {1000, -1000, 32767, -32768}},
        {"16-bit stereo", Wav(1, 2, 44100, 16, pcm16), 2, 44100, {1000, -1000, 32767, -32768}},
        {"8-bit", Wav(1, 1, 8000, 8, {128, 0, 255, 192}), 1, 8000, {0, -32768, 32512, 16384}},
        {"float, clamped", Wav(3, 1, 48000, 32, float32), 1, 48000, {16384, -32767, 32767, 0}},
        // A writer that stopped before fixing up the length: what is there is taken.
        {"stated length too long",
         Wav(1, 1, 22050, 16, pcm16, 1 << 20),
         1,
         22050,
         {1000, -1000, 32767, -32768}},
        // An odd byte at the end of 16-bit data is no sample.
        {"half a sample", Wav(1, 1, 22050, 16, {1, 0, 7}), 1, 22050, {1}},
    };
    for (auto& c : cases) {
        auto pcm = audio::DecodeSound(c.file.data(), c.file.size());
        ASSERT_EQ(pcm.error, "") << c.what;
        EXPECT_EQ(pcm.channels, c.channels) << c.what;
        EXPECT_EQ(pcm.frequency, c.frequency) << c.what;
        EXPECT_EQ(pcm.samples, c.samples) << c.what;
    }
}

TEST(AudioDecode, RefusesWhatItCannotPlay) {
    const std::vector<uint8_t> two = {1, 0, 2, 0};
    auto truncated = Wav(1, 1, 22050, 16, two);
    // The RIFF header and the LIST chunk take 12 bytes each and the fmt header 8, so the fmt
    // fields start at 32 and the cut leaves 8 of their 16 bytes.
    truncated.resize(40);  // inside the fmt chunk
    // The OggS mark sends this to the Ogg decoder, which then has to refuse the rest.
    std::vector<uint8_t> ogg = {'O', 'g', 'g', 'S', 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 9, 9, 9, 9};
    // `error` is a part of the expected message. A refused file must also give no samples, so that
    // a caller cannot play half a result.
    struct Case {
        const char* what;
        std::vector<uint8_t> file;
        const char* error;
    } cases[] = {
        {"empty", {}, "neither WAV nor Ogg"},
        {"text", {'h', 'e', 'l', 'l', 'o'}, "neither WAV nor Ogg"},
        {"RIFF but not WAVE", {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'A', 'V', 'I', ' '}, "not a RIFF WAVE"},
        {"cut in the fmt chunk", truncated, "bad fmt chunk"},
        {"three channels", Wav(1, 3, 22050, 16, two), "unsupported format"},
        {"no rate", Wav(1, 1, 0, 16, two), "unsupported format"},
        {"absurd rate", Wav(1, 1, 4000000000u, 16, two), "unsupported format"},
        {"24-bit", Wav(1, 1, 22050, 24, {1, 2, 3}), "unsupported sample encoding"},
        {"compressed", Wav(2, 1, 22050, 4, two), "unsupported sample encoding"},
        {"bad Ogg", ogg, "not a readable Ogg Vorbis"},
    };
    for (auto& c : cases) {
        auto pcm = audio::DecodeSound(c.file.data(), c.file.size());
        EXPECT_NE(pcm.error.find(c.error), std::string::npos) << c.what << ": " << pcm.error;
        EXPECT_TRUE(pcm.samples.empty()) << c.what;
    }
    // A bare RIFF header with no chunks after it, given straight to the WAV decoder.
    std::vector<uint8_t> noData = {'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
    EXPECT_EQ(audio::DecodeWav(noData.data(), noData.size()).error, "no fmt chunk");
}

TEST_F(AudioClips, BuiltInSoundsLoadWithTheirLengths) {
    struct Case {
        const char* path;
        float minLength, maxLength;
    } cases[] = {
        {"sounds/concrete0", 0.1f, 0.5f}, {"sounds/concrete1", 0.1f, 0.5f},  {"sounds/concrete2", 0.1f, 0.5f},
        {"sounds/concrete3", 0.1f, 0.5f}, {"sounds/swamp0", 0.1f, 0.5f},     {"sounds/swamp1", 0.1f, 0.5f},
        {"sounds/swamp2", 0.1f, 0.5f},    {"sounds/swamp3", 0.1f, 0.5f},     {"sounds/hitmark", 0.03f, 0.3f},
        {"Sounds/Zoom", 0.1f, 0.5f},      {"music/s_mainmenu", 4.0f, 30.0f},
    };
    for (auto& c : cases) {
        auto clip = AudioClip::Load(c.path);
        ASSERT_TRUE(clip) << c.path;
        EXPECT_EQ(clip->channels(), 1) << c.path;
        EXPECT_EQ(clip->frequency(), 22050) << c.path;
        EXPECT_GT(clip->length(), c.minLength) << c.path;
        EXPECT_LT(clip->length(), c.maxLength) << c.path;
        // An int, since the absolute value of -32768 does not fit in 16 bits.
        int peak = 0;
        for (int16_t s : clip->data()) peak = std::max(peak, std::abs(static_cast<int>(s)));
        EXPECT_GT(peak, 5000) << c.path << " is nearly silent";
    }
    // Compares the pointers: paths that differ just in case lead to the same clip and not to a
    // second copy.
    EXPECT_EQ(AudioClip::Load("sounds/concrete0"), AudioClip::Load("SOUNDS/concrete0"))
        << "one clip per path";
    EXPECT_TRUE(log.empty()) << log.front().message;
}

TEST_F(AudioClips, MissingClipIsNoneWithOneLogLine) {
    EXPECT_FALSE(AudioClip::Load("sounds/no_such_sound"));
    EXPECT_EQ(Count("no_such_sound"), 1u);
    // The sound exists, but a path that climbs out with ".." is refused all the same.
    EXPECT_FALSE(AudioClip::Load("../sounds/concrete0"));
}

TEST_F(AudioClips, AsyncLoadFinishesInALaterFrame) {
    // Neither request may be done before a frame has run, not even the one that will find nothing.
    auto req = AudioClip::LoadAsync("music/s_mainmenu");
    auto missing = AudioClip::LoadAsync("music/none_here");
    EXPECT_FALSE(req->isDone());
    EXPECT_FALSE(missing->isDone());
    EXPECT_FALSE(req->asset());
    int frames = 0;
    // The frame limit keeps a load that never finishes from hanging the test; with 2 ms of sleep a
    // frame it allows at least 2 s.
    while (!req->isDone() && frames < 1000) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));  // the decoding takes real time
        Step();
        ++frames;
    }
    ASSERT_TRUE(req->isDone());
    EXPECT_GE(frames, 1);
    ASSERT_TRUE(req->asset());
    EXPECT_GT(req->asset()->length(), 4.0f);
    EXPECT_FLOAT_EQ(req->progress(), 1.0f);
    // The loaded clip is the one every later caller gets.
    EXPECT_EQ(AudioClip::Load("music/s_mainmenu"), req->asset());
    // A failed load counts as done too. A caller has to look at asset() to tell it from a success.
    EXPECT_TRUE(missing->isDone());
    EXPECT_FALSE(missing->asset());
    EXPECT_EQ(Count("none_here"), 1u);
    // A clip already loaded still arrives through the frame, not at once.
    auto again = AudioClip::LoadAsync("music/s_mainmenu");
    EXPECT_FALSE(again->isDone());
    Step();
    EXPECT_TRUE(again->isDone());
    EXPECT_EQ(again->asset(), req->asset());
}

TEST_F(AudioClips, MadeInMemoryChecksItsFormat) {
    // 20001 values over two channels make 10000 whole pairs, and at 10000 Hz that is 1 s.
    // samples() counts per channel.
    auto clip = AudioClip::Create("tone", 2, 10000, std::vector<int16_t>(20001, 1));
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->samples(), 10000);  // the odd sample of a stereo clip is dropped
    EXPECT_FLOAT_EQ(clip->length(), 1.0f);
    // No channels and a rate of 10 Hz are both refused, with one log line each.
    EXPECT_FALSE(AudioClip::Create("bad", 0, 10000, {}));
    EXPECT_FALSE(AudioClip::Create("bad", 1, 10, {}));
    EXPECT_EQ(Count("not supported"), 2u);
}

// A quarter second of stereo Ogg Vorbis: 440 Hz at 10000 on the left, 660 Hz at 5000 on the right.
TEST_F(AudioClips, OggVorbisClipsDecode) {
    namespace fs = std::filesystem;
    const fs::path file = fs::path(CLIENT_RESOURCES_DIR) / ".." / "tests" / "engine" / "data" / "tone.ogg";
    std::ifstream in(file, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty()) << file;
    auto clip = AudioClip::FromBytes("tone", bytes);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->channels(), 2);
    EXPECT_EQ(clip->frequency(), 22050);
    EXPECT_NEAR(clip->length(), 0.25f, 0.01f);
    int peak[2] = {0, 0};
    // Even places hold the left channel and odd ones the right, so i % 2 picks the peak to raise.
    for (size_t i = 0; i < clip->data().size(); ++i)
        peak[i % 2] = std::max(peak[i % 2], std::abs(static_cast<int>(clip->data()[i])));
    // Vorbis is lossy, so the peaks come out near the original levels and not exactly on them.
    EXPECT_NEAR(peak[0], 10000, 1500);
    EXPECT_NEAR(peak[1], 5000, 1000);
    // Found by its path like a WAV, and a cut stream never gives more than it holds.
    testsupport::TempDir root;
    fs::create_directories(root.path() / "sounds");
    fs::copy_file(file, root.path() / "sounds" / "tone.ogg");
    // Load looks below the resource root, so a temporary root with a copy of the file stands in
    // for the real one.
    Resources::SetRoot(root.path());
    auto loaded = AudioClip::Load("sounds/tone");
    // Put back before the assertion, which would leave the test on failure and keep later tests on
    // a deleted folder.
    Resources::SetRoot(CLIENT_RESOURCES_DIR);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->data(), clip->data());
    // The cut ignores page borders. Whether the decoder gives an error or the part it could read
    // is left open; it must just not give more samples than the whole file.
    const std::vector<uint8_t> half(bytes.begin(),
                                    bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2));
    auto pcm = audio::DecodeOgg(half.data(), half.size());
    EXPECT_LE(pcm.samples.size(), clip->data().size());
}
