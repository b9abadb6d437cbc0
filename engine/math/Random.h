// Random numbers: the engine's one seedable generator (the static functions) and local seeded
// streams (instances) for anything that must repeat without disturbing the global one.
#pragma once

#include <cstdint>
#include <random>

namespace engine {

class Random {
public:
    explicit Random(uint32_t seed);

    // [min, max) for ints (min when max <= min); [min, max] for floats.
    int NextRange(int min, int maxExclusive);
    float NextRange(float min, float max);
    // [0, 1].
    float NextValue();

    static void InitState(uint32_t seed);
    static int Range(int min, int maxExclusive);
    static float Range(float min, float max);
    static float value();
    static Random& Global();

private:
    std::mt19937 m_engine;
};

}  // namespace engine
