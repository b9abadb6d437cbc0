// Bullet tracers drawn as pooled two-point lines: a 10-unit streak that races along the shot (type
// 0), or a thin line that lingers, rises and fades for two seconds (any other type). The line
// objects are kept across scene loads and reused. Main thread only.
#pragma once

#include <array>
#include <vector>

#include "core/EngineNames.h"
#include "engine/render/LineRenderer.h"

class Tracer {
public:
    static int tracesize;
    static float tracespeed;

    struct TracerData {
        Ref<GameObject> go;
        Ref<engine::LineRenderer> csLR;
        int tracertype = 0;
        Vector3 start, end, dir;
        float dist = 0, distgained = 0;
        bool setdestroy = false;
        float lifetime = 0;
    };
    struct TracerPool {
        Ref<GameObject> go;
        Ref<engine::LineRenderer> csLR;
        int tracertype = 0;
    };
    static std::vector<TracerData> p;
    static std::vector<TracerPool> pl;
    static const Color a0, a1, b0;
    static Color btmp;
    static std::array<Vector3, 2> segments;

    // A tracer from start to end; the direction defaults to the normalised end - start.
    static void Add(Vector3 start, Vector3 end, int tracertype) {
        Add(start, end, (end - start).normalized(), tracertype);
    }
    static void Add(Vector3 start, Vector3 end, Vector3 dir, int tracertype);
    // Advances every tracer by one frame; the timed clean-up list calls it.
    static void Update();
    // Back to the state before start-up (tests); the line objects are left to the scene.
    static void ResetStatic();

private:
    static void SetLine(engine::LineRenderer& lr, Vector3 a, Vector3 b);
};
