// Tracer lines of shots. So far the tracers started, the newest kept; drawing and fading come with
// the effects.
#pragma once

#include <vector>

#include "core/EngineNames.h"

class Tracer {
public:
    static constexpr size_t kMax = 64;
    struct Line {
        Vector3 start, end, dir;
        bool sniper = false;
    };
    static void ResetStatic() {
        lines.clear();
        added = 0;
    }
    static inline std::vector<Line> lines;
    static inline int added = 0;
    static void Add(Vector3 start, Vector3 end, Vector3 dir, bool sniper) {
        if (lines.size() >= kMax) lines.erase(lines.begin());
        lines.push_back({start, end, dir, sniper});
        ++added;
    }
};
