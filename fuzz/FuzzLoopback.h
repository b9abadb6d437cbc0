// Every fuzz target includes this first: before the first input, the engine's sockets are held to
// loopback peers, so that no address named by an input is ever contacted, and the game is wired as
// the client wires it.
#pragma once

#include "app/GameSetup.h"
#include "engine/net/LoopbackOnly.h"

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    engine::LoopbackOnly::Enable(true);
    RegisterGame();
    return 0;
}
