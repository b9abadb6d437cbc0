// Generated test maps shared by the voxel benchmarks: "hills", 256 x 64 x 256 blocks of rolling
// terrain (grass, earth, stone) with caves under it and glass greenhouses on it (or another
// width, n x 64 x n, for a world of n / 16 x 4 x n / 16 units), and "town", the same size of flat
// ground with walled buildings, floors, roofs and glass windows. Both fill the current world
// through SetBlock; the same call always gives the same map.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"

namespace benchmaps {

inline uint32_t Hash(int x, int y, int z) {
    uint32_t h = static_cast<uint32_t>(x) * 374761393u + static_cast<uint32_t>(y) * 668265263u +
                 static_cast<uint32_t>(z) * 2147483647u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return h ^ (h >> 16);
}

inline Color Shade(float r, float g, float b, int variant) {
    float k = 1.0f - 0.06f * static_cast<float>(variant);
    return {r * k, g * k, b * k, 1.0f};
}

inline void Set(int x, int y, int z, const Color& c, int type) {
    VoxelMap::SetBlock(x, y, z, c, type);
}

inline void GenerateHills(int N = 256) {
    constexpr int H = 64;
    for (int x = 0; x < N; ++x)
        for (int z = 0; z < N; ++z) {
            const float fx = static_cast<float>(x), fz = static_cast<float>(z);
            int top = static_cast<int>(24.0f + 11.0f * std::sin(fx * 0.045f) * std::cos(fz * 0.038f) +
                                       6.0f * std::sin((fx + fz) * 0.09f) +
                                       3.0f * std::cos(fx * 0.21f - fz * 0.13f));
            top = std::max(2, std::min(H - 8, top));
            // Patches of a few grass shades, so faces merge in places and not everywhere.
            const int patch = static_cast<int>(Hash(x / 9, 0, z / 7) % 3);
            for (int y = 0; y <= top; ++y) {
                if (y == top)
                    Set(x, y, z, Shade(0.35f, 0.7f, 0.25f, patch), 1);
                else if (y > top - 4)
                    Set(x, y, z, Shade(0.55f, 0.4f, 0.25f, 0), 2);
                else
                    Set(x, y, z, Shade(0.5f, 0.5f, 0.5f, (y / 6) % 2), 5);
            }
        }
    // Caves: winding sheets carved out of the stone, never breaking the surface.
    for (int x = 0; x < N; ++x)
        for (int z = 0; z < N; ++z)
            for (int y = 1; y < 30; ++y) {
                if (VoxelMap::GetBlock(x, y + 4, z) <= 0) continue;
                const float fx = static_cast<float>(x), fy = static_cast<float>(y),
                            fz = static_cast<float>(z);
                float f = std::sin(fx * 0.11f + std::sin(fz * 0.05f) * 2.0f) + std::sin(fy * 0.35f) +
                          std::sin(fz * 0.13f + fy * 0.07f);
                if (std::fabs(f) < 0.22f) Set(x, y, z, Color::white(), 0);
            }
    // Greenhouses: static glass walls and roof, a row of dynamic glass panes.
    for (int gx = 10; gx + 8 < N; gx += 37)
        for (int gz = 14; gz + 8 < N; gz += 41) {
            // On the surface: the highest block of the middle column (caves lie below it).
            int base = H - 1;
            while (base > 0 && VoxelMap::GetBlock(gx + 3, base, gz + 3) <= 0) --base;
            const int top = std::min(H - 1, base + 5);
            for (int x = gx; x < gx + 7; ++x)
                for (int z = gz; z < gz + 7; ++z)
                    for (int y = base + 1; y <= top; ++y) {
                        const bool wall = x == gx || x == gx + 6 || z == gz || z == gz + 6;
                        if (y == top || wall)
                            Set(x, y, z, Color(0.8f, 0.9f, 1.0f, 0.5f),
                                y == base + 3 && wall ? VoxelAtlas::FlagGlassDynamic
                                                      : VoxelAtlas::FlagGlassStatic);
                        else
                            Set(x, y, z, Color::white(), 0);
                    }
        }
}

inline void GenerateTown() {
    constexpr int N = 256, H = 64;
    for (int x = 0; x < N; ++x)
        for (int z = 0; z < N; ++z) {
            for (int y = 0; y < 3; ++y) Set(x, y, z, Shade(0.5f, 0.5f, 0.5f, 0), 5);
            const bool road = x % 32 < 4 || z % 32 < 4;
            Set(x, 3, z, road ? Shade(0.3f, 0.3f, 0.32f, 0) : Shade(0.35f, 0.7f, 0.25f, 0), road ? 6 : 1);
        }
    for (int bx = 0; bx < N / 32; ++bx)
        for (int bz = 0; bz < N / 32; ++bz) {
            const uint32_t h = Hash(bx, 1, bz);
            const int w = 12 + static_cast<int>(h % 14), d = 12 + static_cast<int>((h >> 8) % 14);
            const int floors = 2 + static_cast<int>((h >> 16) % 8);
            const int x0 = bx * 32 + 6, z0 = bz * 32 + 6;
            const int top = std::min(H - 2, 4 + floors * 5);
            const Color brick = Shade(0.7f, 0.35f, 0.25f, static_cast<int>((h >> 24) % 3));
            const Color roof = Shade(0.4f, 0.2f, 0.15f, 0);
            for (int x = x0; x < x0 + w; ++x)
                for (int z = z0; z < z0 + d; ++z)
                    for (int y = 4; y <= top; ++y) {
                        const bool wall = x == x0 || x == x0 + w - 1 || z == z0 || z == z0 + d - 1;
                        const bool floor = (y - 4) % 5 == 0;
                        if (y == top) {
                            Set(x, y, z, roof, 12);
                        } else if (wall) {
                            const int along = (x == x0 || x == x0 + w - 1) ? z - z0 : x - x0;
                            const bool window =
                                (y - 4) % 5 >= 2 && (y - 4) % 5 <= 3 && along % 4 >= 1 && along % 4 <= 2;
                            if (window)
                                Set(x, y, z, Color(0.8f, 0.9f, 1.0f, 0.5f), VoxelAtlas::FlagGlassStatic);
                            else
                                Set(x, y, z, brick, 10);
                        } else if (floor) {
                            Set(x, y, z, Shade(0.6f, 0.55f, 0.45f, 0), 11);
                        }
                    }
        }
}

}  // namespace benchmaps
