// The entry point of every test executable. The engine's sockets are held to loopback peers before
// anything else runs, so that no test, whatever a scripted server answers, reaches another machine.
// The game is wired as the client wires it; its statics and the engine's test overrides are put
// back to their start-up values before and after each case, so no case sees what an earlier one left
// behind and the cases pass in any order (--gtest_shuffle).
#include <gtest/gtest.h>

#include "app/GameSetup.h"
#include "core/GameStatics.h"
#include "engine/net/LoopbackOnly.h"
#include "tests/support/EngineOverrides.h"

namespace {

class GameStaticsReset : public ::testing::EmptyTestEventListener {
    void OnTestStart(const ::testing::TestInfo&) override { Reset(); }
    void OnTestEnd(const ::testing::TestInfo&) override { Reset(); }
    static void Reset() {
        GameStatics::Reset();
        testsupport::ResetEngineOverrides();
    }
};

}  // namespace

int main(int argc, char** argv) {
    engine::LoopbackOnly::Enable(true);
    RegisterGame();
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new GameStaticsReset);
    return RUN_ALL_TESTS();
}
