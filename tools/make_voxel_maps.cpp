// Writes the small built-in voxel maps into a resources folder's "Maps": "hills", rolling grass
// hills over earth by the water, and "house", a house with glass windows, a glass pane and a few
// entities on a flat yard. Run by hand after changing a map:
//   make_voxel_maps <resources folder>
// Each map is built in a headless engine, saved with the map writer and copied to Maps/<name>.bytes.
// The folder must be a resources folder (the voxel palette and atlas come from it); when anything
// logs an error nothing is written, so a wrong folder never leaves degraded maps behind.
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <system_error>

#include "HeadlessEngine.h"
#include "ToolCommandLine.h"
#include "app/GameSetup.h"
#include "core/EngineSettings.h"
#include "engine/io/Application.h"
#include "engine/io/Debug.h"
#include "engine/scene/Engine.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/VoxelPalette.h"

namespace fs = std::filesystem;

namespace {

constexpr int kGrass = 1;
constexpr int kEarth = 2;
constexpr int kStone = 5;
constexpr int kWood = 7;
constexpr int kSand = 3;

Color Near(int r, int g, int b) {
    return VoxelPalette::GetColor(VoxelPalette::GetColorNear(r, g, b));
}

void Box(int x0, int y0, int z0, int x1, int y1, int z1, const Color& c, int type) {
    for (int x = x0; x <= x1; ++x)
        for (int y = y0; y <= y1; ++y)
            for (int z = z0; z <= z1; ++z) VoxelMap::SetBlock(x, y, z, c, type);
}

void Hills() {
    VoxelMap::Create(4, 1, 4, "Map", engine::Vector3Int(0, 0, 0));
    const Color grass = Near(95, 170, 60), earth = Near(130, 95, 60), sand = Near(220, 200, 140);
    // The block at the origin gives the water its colour and level.
    VoxelMap::SetBlock(0, 0, 0, Near(40, 90, 200), kSand);
    for (int x = 0; x < 64; ++x)
        for (int z = 0; z < 64; ++z) {
            const float fx = static_cast<float>(x), fz = static_cast<float>(z);
            int top = static_cast<int>(4.0f + 3.0f * std::sin(fx / 9.0f) * std::cos(fz / 11.0f) +
                                       2.0f * std::sin((fx + fz) / 15.0f));
            if (x < 4 || z < 4 || x > 59 || z > 59) top = 1;  // a shore around the hills
            for (int y = 1; y <= top; ++y)
                VoxelMap::SetBlock(x, y, z, y == top ? grass : earth, y == top ? kGrass : kEarth);
            if (top <= 2) VoxelMap::SetBlock(x, top, z, sand, kSand);
        }
    VoxelMap::SetEnt(20, 8, 20, 0, 1);
    VoxelMap::SetEnt(44, 8, 44, 180, 2);
}

void House() {
    VoxelMap::Create(2, 1, 2, "Map", engine::Vector3Int(0, 0, 0));
    const Color grass = Near(95, 170, 60), stone = Near(170, 170, 170), wood = Near(150, 100, 50);
    const Color window = Near(140, 220, 255), pane = Near(255, 140, 60);
    VoxelMap::SetBlock(0, 0, 0, Near(40, 90, 200), kSand);
    Box(1, 0, 1, 30, 0, 30, Near(130, 95, 60), kEarth);
    Box(1, 1, 1, 30, 1, 30, grass, kGrass);
    // Walls of a 12 x 5 x 10 house with a door on the south side.
    Box(10, 2, 10, 21, 6, 10, stone, kStone);
    Box(10, 2, 19, 21, 6, 19, stone, kStone);
    Box(10, 2, 10, 10, 6, 19, stone, kStone);
    Box(21, 2, 10, 21, 6, 19, stone, kStone);
    Box(15, 2, 10, 16, 4, 10, Color::white(), 0);  // the door
    Box(9, 7, 9, 22, 7, 20, wood, kWood);          // the roof
    Box(12, 4, 10, 13, 5, 10, window, VoxelAtlas::FlagGlassStatic);
    Box(18, 4, 10, 19, 5, 10, window, VoxelAtlas::FlagGlassStatic);
    Box(10, 4, 13, 10, 5, 16, window, VoxelAtlas::FlagGlassStatic);
    Box(24, 2, 5, 26, 4, 5, pane, VoxelAtlas::FlagGlassDynamic);  // a free-standing glass pane
    VoxelMap::SetEnt(15, 2, 5, 0, 1);
    VoxelMap::SetEnt(15, 2, 14, 90, 2);
    VoxelMap::SetEnt(5, 2, 25, 270, 1);
}

constexpr const char* kUsage =
    "usage: make_voxel_maps RESOURCES\n"
    "Writes the built-in voxel maps hills and house to RESOURCES/Maps/<name>.bytes; RESOURCES is a\n"
    "resources folder (one with scenes/build.txt), for example: build/dev/make_voxel_maps resources\n";

bool Write(const char* name, void (*build)(), const fs::path& out) {
    VoxelMap::Clear();
    build();
    if (!VoxelMap::chunks || !VoxelMap::SaveBin(name)) return false;
    std::error_code ec;
    fs::create_directories(out, ec);
    const fs::path target = out / (std::string(name) + ".bytes");
    fs::copy_file(Application::persistentDataPath() / "Maps" / name, target,
                  fs::copy_options::overwrite_existing, ec);
    if (ec) {
        std::fprintf(stderr, "make_voxel_maps: cannot write %s: %s\n", target.c_str(), ec.message().c_str());
        return false;
    }
    std::printf("make_voxel_maps: wrote %s\n", target.c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    // The tool uses the game as the client does, with every floor wired.
    RegisterGame();
    int exitCode = 0;
    const auto folder = tools::ResourcesFolder(argc, argv, "make_voxel_maps", kUsage, exitCode);
    if (!folder) return exitCode;
    const fs::path resources = *folder;
    std::error_code ec;
    engine::EngineOptions o = tools::HeadlessOptions("make_voxel_maps");
    const fs::path scratch = o.userDir;
    o.resources = resources;
    bool ok = false;
    {
        engine::Engine engine(o);
        // Only problems reach stderr; the map writer's own lines name its scratch copy.
        engine::Debug::SetEcho(engine::Debug::Echo::Problems);
        int errors = 0;
        const int token =
            engine::Debug::Subscribe([&](const std::string&, const std::string&, engine::LogType t) {
                if (t == engine::LogType::Error || t == engine::LogType::Exception) ++errors;
            });
        EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
        VoxelAtlas::Init();
        VoxelPalette::Init(false);
        if (errors > 0)
            std::fprintf(stderr, "make_voxel_maps: %s lacks what the maps are made from; nothing written\n",
                         resources.c_str());
        else
            ok = Write("hills", Hills, resources / "Maps") && Write("house", House, resources / "Maps");
        engine::Debug::Unsubscribe(token);
        VoxelMap::Clear();
    }
    fs::remove_all(scratch, ec);
    return ok ? 0 : 1;
}
