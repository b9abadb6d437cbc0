// The game client's fuzz input takes its match down through the game's own resets: whatever a frame
// made, nothing of it is left for the next input, so the same input run again and again costs the
// same each time.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <fstream>
#include <vector>

#include "engine/scene/World.h"
#include "fuzz/FuzzGameClient.h"
#include "match/PLH.h"
#include "net/DemoRec.h"
#include "tests/support/EngineFixture.h"

namespace {

using Bytes = std::vector<uint8_t>;

size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

// An input: the entry byte, then a frame with marker 245 and its length.
Bytes Input(int entry, int id, const Bytes& payload) {
    const size_t len = payload.size() + 4;
    Bytes in;
    in.reserve(len + 1);
    for (int b : {entry, 245, id, static_cast<int>(len & 0xff), static_cast<int>(len >> 8)})
        in.push_back(static_cast<uint8_t>(b));
    for (uint8_t b : payload) in.push_back(b);
    return in;
}

class FuzzGameClient : public testsupport::EngineFixture {
protected:
    static void Run(const Bytes& in) { fuzzsupport::GameClientInput(in.data(), in.size()); }
    static size_t Objects() { return engine::World::Get().ObjectCount(); }
};

TEST_F(FuzzGameClient, EveryInputLeavesNoObjectRoutineOrPlayerBehind) {
    struct Case {
        const char* what;
        Bytes input;
    };
    const Case cases[] = {
        {"a frame too short to dispatch", {0x00, 0xf5}},
        {"a join reply", Input(0, 0, {0, 1, 2, 'd', 'u', 's', 't', 0})},
        {"a joining player, from a demo", Input(1, 2, {5, 'e', 0, 1, 0, 0, 0, 0, 0, 0, 0, 0})},
        {"a voxel world", Input(2, 152, {2, 1, 2, 0, 0})},
        {"its closing message", Input(2, 151, {})},
        {"a zero-stream destruction", Input(2, 156, {0, 0, 0, 0, 0, 0, 0, 4, 4, 4})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Run(c.input);
        EXPECT_EQ(Objects(), 0u);
        EXPECT_EQ(engine::World::Get().RoutineCount(), 0u);
        EXPECT_FALSE(PLH::Get(0) || PLH::Get(1) || PLH::Get(2));
        EXPECT_TRUE(DemoRec::plist.empty());
    }
}

TEST_F(FuzzGameClient, TheSameInputThreeThousandTimesKeepsMemoryFlat) {
    const Bytes input{0x00, 0xf5};
    for (int i = 0; i < 100; ++i) Run(input);  // the caches the first inputs fill
    const size_t before = ResidentBytes();
    for (int i = 0; i < 2900; ++i) {
        Run(input);
        ASSERT_EQ(Objects(), 0u) << "after input " << i;
    }
    // Five persistent objects left by each input were some 100 MB by the end. The sanitizer holds
    // freed memory back for a while, so there only the object count above says something.
#if !defined(__SANITIZE_ADDRESS__)
    EXPECT_LT(ResidentBytes(), before + (size_t{8} << 20));
#else
    (void)before;
#endif
}

}  // namespace
