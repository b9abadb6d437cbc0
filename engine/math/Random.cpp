// Random numbers on mt19937. The global generator is seeded from the system's entropy source the
// first time it is used, unless InitState gave it a seed.
#include "engine/math/Random.h"

namespace engine {
namespace {

// A draw in [0, 1], both ends included.
double Unit(std::mt19937& e) {
    return static_cast<double>(e()) / static_cast<double>(std::mt19937::max());
}

}  // namespace

Random::Random(uint32_t seed) : m_engine(seed) {}

int Random::NextRange(int min, int maxExclusive) {
    if (maxExclusive <= min) return min;
    std::uniform_int_distribution<int> d(min, maxExclusive - 1);
    return d(m_engine);
}

float Random::NextRange(float min, float max) {
    // In double so that wide ranges do not overflow; min > max is allowed and reaches down from min.
    double u = Unit(m_engine);
    return static_cast<float>(static_cast<double>(min) + (static_cast<double>(max) - min) * u);
}

float Random::NextValue() {
    return static_cast<float>(Unit(m_engine));
}

Random& Random::Global() {
    static Random global(std::random_device{}());
    return global;
}

void Random::InitState(uint32_t seed) {
    Global().m_engine.seed(seed);
}
int Random::Range(int min, int maxExclusive) {
    return Global().NextRange(min, maxExclusive);
}
float Random::Range(float min, float max) {
    return Global().NextRange(min, max);
}
float Random::value() {
    return Global().NextValue();
}

}  // namespace engine
