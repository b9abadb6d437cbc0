// Fractal gradient noise.
#include "world/Noise.h"

#include <array>
#include <cmath>
#include <limits>

#include "engine/math/Random.h"

namespace TerrainBuildSystem {

namespace {

// A fixed permutation (the same on every run) of 0..255, repeated to 512 entries.
const std::array<int, 512>& Permutation() {
    // Built on the first call and shared by later ones.
    static const std::array<int, 512> perm = [] {
        std::array<int, 512> p{};
        std::array<int, 256> base{};
        for (int i = 0; i < 256; ++i) base[static_cast<size_t>(i)] = i;
        uint32_t state = 0x9E3779B9u;
        // Shuffles from the top down. The modulus is i + 1, so an entry may also stay where it is.
        for (int i = 255; i > 0; --i) {
            // The unsigned state wraps at 32 bits by design. The shift drops the low bits, which
            // repeat after short periods in such a generator.
            state = state * 1664525u + 1013904223u;
            int j = static_cast<int>((state >> 8) % static_cast<uint32_t>(i + 1));
            std::swap(base[static_cast<size_t>(i)], base[static_cast<size_t>(j)]);
        }
        for (int i = 0; i < 512; ++i) p[static_cast<size_t>(i)] = base[static_cast<size_t>(i & 255)];
        return p;
    }();
    return perm;
}

// Rises from 0 to 1 with flat ends, so neighbouring cells join without a visible crease. Fade(0.5)
// is 0.5 and Fade(0.25) about 0.104.
float Fade(float t) {
    return t * t * t * (t * (t * 6 - 15) + 10);
}

// The low three bits choose one of eight directions, and the result is its dot product with the
// offset from the corner.
float Grad(int hash, float x, float y) {
    switch (hash & 7) {
        case 0:
            return x + y;
        case 1:
            return -x + y;
        case 2:
            return x - y;
        case 3:
            return -x - y;
        case 4:
            return x;
        case 5:
            return -x;
        case 6:
            return y;
        default:
            return -y;
    }
}

}  // namespace

float Noise::Perlin(float x, float y) {
    // 0.5 is the neutral value, which GenerateNoiseMap turns into 0. A scale of zero ends up here
    // through infinite or NaN coordinates.
    if (!std::isfinite(x) || !std::isfinite(y)) return 0.5f;
    const auto& p = Permutation();
    double fx = std::floor(static_cast<double>(x)), fy = std::floor(static_cast<double>(y));
    // The mask also wraps negative cells: x = -0.25 has floor -1, giving cell 255 and fraction
    // 0.75. The pattern therefore repeats every 256 units.
    int xi = static_cast<int>(static_cast<int64_t>(fx) & 255);
    int yi = static_cast<int>(static_cast<int64_t>(fy) & 255);
    float xf = static_cast<float>(x - fx), yf = static_cast<float>(y - fy);
    float u = Fade(xf), v = Fade(yf);
    auto P = [&](int i) { return p[static_cast<size_t>(i)]; };
    // The largest index is 255 + 255 + 1 = 511, the last entry of the doubled table, so no further
    // wrapping is needed.
    int aa = P(P(xi) + yi), ab = P(P(xi) + yi + 1), ba = P(P(xi + 1) + yi), bb = P(P(xi + 1) + yi + 1);
    float x1 = Mathf::LerpUnclamped(Grad(aa, xf, yf), Grad(ba, xf - 1, yf), u);
    float x2 = Mathf::LerpUnclamped(Grad(ab, xf, yf - 1), Grad(bb, xf - 1, yf - 1), u);
    // The gradients above give values in about -1..1.
    return Mathf::Clamp01((Mathf::LerpUnclamped(x1, x2, v) + 1.0f) * 0.5f);
}

// Draws one random offset per octave, sums the octaves for each cell, then normalises according to
// the mode. The random draws come in a fixed order, x before y for each octave, so changing that
// order changes the map of a given seed.
std::vector<std::vector<float>> Noise::GenerateNoiseMap(int mapWidth, int mapHeight,
                                                        const NoiseSettings& settings, Vector2 sampleCentre) {
    if (mapWidth <= 0 || mapHeight <= 0) return {};
    std::vector<std::vector<float>> noiseMap(static_cast<size_t>(mapWidth),
                                             std::vector<float>(static_cast<size_t>(mapHeight)));
    engine::Random prng(static_cast<uint32_t>(settings.seed));
    int octaves = Mathf::Clamp(settings.octaves, 0, 64);
    std::vector<Vector2> octaveOffsets(static_cast<size_t>(octaves));
    float maxPossibleHeight = 0.0f;
    float amplitude = 1.0f;
    for (int k = 0; k < octaves; ++k) {
        float ox = static_cast<float>(prng.NextRange(-100000, 100000)) + settings.offset.x + sampleCentre.x;
        float oy = static_cast<float>(prng.NextRange(-100000, 100000)) - settings.offset.y - sampleCentre.y;
        octaveOffsets[static_cast<size_t>(k)] = Vector2(ox, oy);
        // Sum of the octave amplitudes: three octaves with persistance 0.5 give 1 + 0.5 + 0.25 =
        // 1.75.
        maxPossibleHeight += amplitude;
        amplitude *= settings.persistance;
    }

    float maxLocal = std::numeric_limits<float>::lowest();
    float minLocal = std::numeric_limits<float>::max();
    // Subtracting half the size puts the sample centre at the middle of the grid.
    float halfW = static_cast<float>(mapWidth) / 2.0f, halfH = static_cast<float>(mapHeight) / 2.0f;
    for (int y = 0; y < mapHeight; ++y)
        for (int x = 0; x < mapWidth; ++x) {
            amplitude = 1.0f;
            float frequency = 1.0f;
            float value = 0.0f;
            for (int k = 0; k < octaves; ++k) {
                const Vector2& o = octaveOffsets[static_cast<size_t>(k)];
                float sx = (static_cast<float>(x) - halfW + o.x) / settings.scale * frequency;
                float sy = (static_cast<float>(y) - halfH + o.y) / settings.scale * frequency;
                value += (2.0f * Perlin(sx, sy) - 1.0f) * amplitude;
                amplitude *= settings.persistance;
                frequency *= settings.lacunarity;
            }
            maxLocal = Mathf::Max(maxLocal, value);
            minLocal = Mathf::Min(minLocal, value);
            float& cell = noiseMap[static_cast<size_t>(x)][static_cast<size_t>(y)];
            cell = value;
            if (settings.normalizeMode == NormalizeMode::Global) {
                // With a greatest height of 1.75, a raw 0 becomes about 0.51 and a raw 1.75 about
                // 1.41, so Global results can exceed 1. Raw values below -1 are cut to 0.
                float normalised = (value + 1.0f) / (maxPossibleHeight / 0.9f);
                cell = Mathf::Clamp(normalised, 0.0f, static_cast<float>(std::numeric_limits<int>::max()));
            }
        }
    // Needs the extremes of the finished map, so it cannot run inside the loop above. Each map is
    // stretched by its own range, so neighbouring maps need not meet at their edges.
    if (settings.normalizeMode == NormalizeMode::Local)
        for (auto& col : noiseMap)
            for (float& v : col) v = Mathf::InverseLerp(minLocal, maxLocal, v);
    return noiseMap;
}

}  // namespace TerrainBuildSystem
