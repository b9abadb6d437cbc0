// The main of every test executable. The engine's sockets are held to loopback peers before anything
// else runs, so that no test, whatever a scripted server answers, reaches another machine.
#include <gtest/gtest.h>

#include "engine/net/LoopbackOnly.h"

int main(int argc, char** argv) {
    engine::LoopbackOnly::Enable(true);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
