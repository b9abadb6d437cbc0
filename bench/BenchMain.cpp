// The entry point of the benchmarks: the game is wired as the client wires it, then every
// registered benchmark runs.
#include <benchmark/benchmark.h>

#include "app/GameSetup.h"

int main(int argc, char** argv) {
    RegisterGame();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
