// The console table of Google Benchmark plus the fastest repetition of every run kept by name, so
// that a benchmark can print its own summary lines after the table.
#pragma once

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace benchsummary {

class Reporter : public benchmark::ConsoleReporter {
public:
    struct Figures {
        double seconds = 0;  // per iteration
        std::map<std::string, double> counters;
    };

    // Colours only on a terminal.
    Reporter() : ConsoleReporter(isatty(fileno(stdout)) ? OO_ColorTabular : OO_Tabular) {}

    void ReportRuns(const std::vector<Run>& reports) override {
        ConsoleReporter::ReportRuns(reports);
        for (const Run& r : reports) {
            if (r.run_type != Run::RT_Iteration || r.error_occurred) continue;
            Figures f;
            f.seconds = r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
            for (const auto& [name, counter] : r.counters) f.counters[name] = counter.value;
            // With repetitions the fastest one counts: the others only add the machine's noise.
            auto it = m_runs.find(r.run_name.function_name);
            if (it == m_runs.end() || f.seconds < it->second.seconds) m_runs[r.run_name.function_name] = f;
        }
    }

    // The fastest run registered under that name (without the "/real_time" or argument suffixes),
    // or none.
    const Figures* Find(const std::string& name) const {
        auto it = m_runs.find(name);
        return it == m_runs.end() ? nullptr : &it->second;
    }

private:
    std::map<std::string, Figures> m_runs;
};

// Initialises the library, runs the registered benchmarks through the reporter and shuts down;
// false on bad arguments.
inline bool Run(int argc, char** argv, Reporter& reporter) {
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return false;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return true;
}

}  // namespace benchsummary
