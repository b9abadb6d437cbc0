// Every benchmark includes this first: before main runs, the engine's sockets are held to loopback
// peers, so that a benchmark never contacts another machine.
#pragma once

#include "engine/net/LoopbackOnly.h"

namespace {

[[maybe_unused]] const bool kBenchLoopbackOnly = [] {
    engine::LoopbackOnly::Enable(true);
    return true;
}();

}  // namespace
