// Frame codec throughput: building and then parsing a typical 40-byte game frame (a player update)
// and a server-list frame of about 1 KB, next to a plain copy of the same number of bytes as the
// baseline. Reported as bytes per second of frame; at the end one line per frame, "codec GB/s: G",
// the player frame first, then the server list (its texts read as views; the table also shows it
// with a string made for every text).
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "bench/BenchLoopback.h"
#include "bench/BenchSummary.h"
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
    const std::vector<std::string>& names = ServerNames();
    NET::BEGIN_WRITE(245, 21);
    // The names in turn without a division per row (picking the data is not the codec's work).
    size_t next = 0;
    for (int i = 0; NET::WRITE_LEN() < 1000; ++i) {
        NET::WRITE_STRING(names[next]);
        if (++next == names.size()) next = 0;
        NET::WRITE_LONG(0x0100000A + i);
        NET::WRITE_SHORT(0x50C3);
        NET::WRITE_BYTE(i % 7);
        NET::WRITE_BYTE(i % 10);
        NET::WRITE_BYTE(10);
        NET::WRITE_STRING("map_dust2");
    }
    NET::END_WRITE();
}

// Texts read as views (a list reader that looks at each row before keeping it), or, with owned, as
// strings made for every text.
template <bool owned>
void ParseServerList() {
    NET::BEGIN_READ(NET::WRITE_DATA(), NET::WRITE_LEN(), 4);
    for (;;) {
        auto text = [] {
            if constexpr (owned)
                return NET::READ_STRING();
            else
                return NET::READ_STRING_VIEW();
        };
        const auto name = text();
        const int ip = NET::READ_LONG();
        const int port = NET::READ_SHORT();
        const int mode = NET::READ_BYTE(), players = NET::READ_BYTE(), capacity = NET::READ_BYTE();
        const auto map = text();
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

template <bool owned>
void BM_ServerListFrame(benchmark::State& state) {
    for (auto _ : state) {
        BuildServerList();
        ParseServerList<owned>();
    }
    state.SetBytesProcessed(state.iterations() * NET::WRITE_LEN());
    state.counters["frame_bytes"] = NET::WRITE_LEN();
}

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

}  // namespace

int main(int argc, char** argv) {
    benchmark::RegisterBenchmark("codec/player", BM_GameFrame);
    benchmark::RegisterBenchmark("codec/serverlist", BM_ServerListFrame<false>);
    benchmark::RegisterBenchmark("codec/serverlist-strings", BM_ServerListFrame<true>);
    benchmark::RegisterBenchmark("copy/40", BM_CopyBaseline)->Arg(40);
    benchmark::RegisterBenchmark("copy/1024", BM_CopyBaseline)->Arg(1024);
    benchsummary::Reporter reporter;
    if (!benchsummary::Run(argc, argv, reporter)) return 1;

    struct Line {
        const char* frame;
        const char* copy;
    } lines[] = {{"codec/player", "copy/40"}, {"codec/serverlist", "copy/1024"}};
    // For reference only: the server list with a string made for every text.
    const Line table[] = {lines[0], lines[1], {"codec/serverlist-strings", "copy/1024"}};
    std::printf("\n%-24s %6s | %9s %13s\n", "frame", "bytes", "GB/s", "copy GB/s");
    for (const Line& l : table) {
        const auto* f = reporter.Find(l.frame);
        const auto* c = reporter.Find(l.copy);
        if (!f) continue;
        auto rate = [](const benchsummary::Reporter::Figures* r) {
            return r && r->counters.count("bytes_per_second") ? r->counters.at("bytes_per_second") / 1e9
                                                              : 0.0;
        };
        std::printf("%-24s %6.0f | %9.3f %13.3f\n", l.frame,
                    f->counters.count("frame_bytes") ? f->counters.at("frame_bytes") : 0, rate(f), rate(c));
    }
    for (const Line& l : lines) {
        const auto* f = reporter.Find(l.frame);
        if (f && f->counters.count("bytes_per_second"))
            std::printf("codec GB/s: %.2f\n", f->counters.at("bytes_per_second") / 1e9);
        else
            std::printf("codec GB/s: n/a\n");
    }
    return 0;
}
