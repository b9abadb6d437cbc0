// Frame codec throughput: building and then parsing a typical 40-byte game frame (a player update)
// and a server-list frame of about 1 KB, next to a plain copy of the same number of bytes as the
// baseline. Reported as bytes per second of frame.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>
#include <vector>

#include "bench/BenchLoopback.h"
#include "net/NET.h"

namespace {

void BuildGameFrame(int slot) {
    NET::BEGIN_WRITE(245, 7);
    NET::WRITE_BYTE(slot);
    NET::WRITE_SHORT(32768 + slot);  // position as three coordinates
    NET::WRITE_SHORT(12000);
    NET::WRITE_SHORT(40000);
    NET::WRITE_FLOAT(91.5f);  // yaw, pitch
    NET::WRITE_FLOAT(-12.25f);
    NET::WRITE_BYTE(4 | 16);  // movement bits
    NET::WRITE_LONG(123456 + slot);
    NET::WRITE_FLOAT(0.5f);  // velocity
    NET::WRITE_FLOAT(0.0f);
    NET::WRITE_FLOAT(-1.0f);
    NET::WRITE_SHORT(100);  // health, ammunition
    NET::WRITE_SHORT(30);
    NET::END_WRITE();
}

void ParseGameFrame() {
    NET::BEGIN_READ(NET::WRITE_DATA(), NET::WRITE_LEN(), 4);
    benchmark::DoNotOptimize(NET::READ_BYTE());
    benchmark::DoNotOptimize(NET::READ_COORD());
    benchmark::DoNotOptimize(NET::READ_COORD());
    benchmark::DoNotOptimize(NET::READ_COORD());
    benchmark::DoNotOptimize(NET::READ_FLOAT());
    benchmark::DoNotOptimize(NET::READ_FLOAT());
    benchmark::DoNotOptimize(NET::READ_BYTE());
    benchmark::DoNotOptimize(NET::READ_LONG());
    benchmark::DoNotOptimize(NET::READ_FLOAT());
    benchmark::DoNotOptimize(NET::READ_FLOAT());
    benchmark::DoNotOptimize(NET::READ_FLOAT());
    benchmark::DoNotOptimize(NET::READ_SHORT());
    benchmark::DoNotOptimize(NET::READ_SHORT());
}

const std::vector<std::string>& ServerNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (int i = 0; i < 64; ++i) n.push_back((i % 4 == 0 ? "Сервер " : "Server EU ") + std::to_string(i));
        return n;
    }();
    return names;
}

// Rows of name, address, port, mode, players, capacity and map, until the frame reaches 1 KB.
void BuildServerList() {
    NET::BEGIN_WRITE(245, 21);
    for (int i = 0; NET::WRITE_LEN() < 1000; ++i) {
        NET::WRITE_STRING(ServerNames()[static_cast<size_t>(i) % ServerNames().size()]);
        NET::WRITE_LONG(0x0100000A + i);
        NET::WRITE_SHORT(0x50C3);
        NET::WRITE_BYTE(i % 7);
        NET::WRITE_BYTE(i % 10);
        NET::WRITE_BYTE(10);
        NET::WRITE_STRING("map_dust2");
    }
    NET::END_WRITE();
}

void ParseServerList() {
    NET::BEGIN_READ(NET::WRITE_DATA(), NET::WRITE_LEN(), 4);
    for (;;) {
        std::string name = NET::READ_STRING();
        const int ip = NET::READ_LONG();
        const int port = NET::READ_SHORT();
        const int mode = NET::READ_BYTE(), players = NET::READ_BYTE(), capacity = NET::READ_BYTE();
        std::string map = NET::READ_STRING();
        if (NET::READ_ERROR()) break;
        benchmark::DoNotOptimize(name);
        benchmark::DoNotOptimize(map);
        benchmark::DoNotOptimize(ip + port + mode + players + capacity);
    }
}

void BM_GameFrame(benchmark::State& state) {
    int slot = 0;
    for (auto _ : state) {
        BuildGameFrame(slot++ & 7);
        ParseGameFrame();
    }
    state.SetBytesProcessed(state.iterations() * NET::WRITE_LEN());
    state.counters["frame_bytes"] = NET::WRITE_LEN();
}
BENCHMARK(BM_GameFrame);

void BM_ServerListFrame(benchmark::State& state) {
    for (auto _ : state) {
        BuildServerList();
        ParseServerList();
    }
    state.SetBytesProcessed(state.iterations() * NET::WRITE_LEN());
    state.counters["frame_bytes"] = NET::WRITE_LEN();
}
BENCHMARK(BM_ServerListFrame);

// Baseline: copying the same number of bytes in and out once each.
void BM_CopyBaseline(benchmark::State& state) {
    const size_t n = static_cast<size_t>(state.range(0));
    std::vector<uint8_t> src(n, 7), mid(n), dst(n);
    for (auto _ : state) {
        std::memcpy(mid.data(), src.data(), n);
        benchmark::ClobberMemory();
        std::memcpy(dst.data(), mid.data(), n);
        benchmark::DoNotOptimize(dst.data());
    }
    state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(n));
}
BENCHMARK(BM_CopyBaseline)->Arg(40)->Arg(1024);

}  // namespace
