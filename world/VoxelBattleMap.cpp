/*
 * Turns the scene's placed voxel maps into a small binary description and rebuilds the world from
 * one. Save collects the markers through UpdateVoxelMapsData, writes version, name, sizes and
 * records through the shared NET codec, and puts the bytes on disk in one atomic step. Load starts
 * a routine that checks the file, has ReadDescription parse it in the same field order, and only
 * then replaces Map and runs the three battle-map steps of VoxelMap. Writer and reader must change
 * together, along with the version number.
 */
#include "world/VoxelBattleMap.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "engine/io/Application.h"
#include "engine/io/AtomicFile.h"
#include "engine/scene/World.h"
#include "net/NET.h"
#include "world/CodecReadScope.h"
#include "world/VoxelMap.h"

namespace fs = std::filesystem;

namespace {

// A description is a few kilobytes (the codec's buffer bounds what Save writes); a larger file is
// not one of ours.
constexpr std::uintmax_t kMaxFileBytes = 1 << 16;
// Bytes of a placed-map record with an empty name: the name's end and four integers.
constexpr int kMinRecordBytes = 1 + 16;

// Parses a description; none for a foreign file or another version. A plain function rather than
// part of the load routine, so that the codec's cursor is given back when it returns.
std::unique_ptr<VoxelBattleMapData> ReadDescription(const std::vector<uint8_t>& bytes, int len, bool debug) {
    // The description is read through the codec's cursor, which is given back as it was.
    CodecReadScope codecScope;
    NET::BEGIN_READ(bytes, len, 0);
    // The two marker bytes must match those Save gives BEGIN_WRITE, 10 and 11; the version is
    // looked at only after they do.
    const int m0 = NET::READ_BYTE();
    const int m1 = NET::READ_BYTE();
    if (m0 != 10 || m1 != 11) {
        if (debug) Debug::LogErrorf("Error loading header. Incorrect header: {}|{}", m0, m1);
        return nullptr;
    }
    NET::READ_SHORT();
    const int version = NET::READ_LONG();
    if (version != VoxelBattleMap::m_CurrentMapVersion) {
        if (debug) Debug::LogErrorf("Error! Can't find file version: {}", version);
        return nullptr;
    }
    std::string name = NET::READ_STRING();
    const int sx = NET::READ_LONG();
    const int sy = NET::READ_LONG();
    const int sz = NET::READ_LONG();
    if (debug) Debug::Logf("Version {} | Name {} | Size {},{},{}", version, name, sx, sy, sz);
    auto map = std::make_unique<VoxelBattleMapData>(version, std::move(name), sx, sy, sz);
    // The stored count is not taken at its word: with 40 bytes left, a count of 1000 becomes 40 /
    // 17 = 2 and a negative one becomes 0, so the reserve stays small.
    int n = NET::READ_LONG();
    if (debug) Debug::Logf("VoxelMaps {}", n);
    // Each record takes at least kMinRecordBytes, so the bytes left bound the count.
    n = std::clamp(n, 0, std::max(0, len - NET::READ_POS()) / kMinRecordBytes);
    map->VoxelMaps.reserve(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
        std::string mapName = NET::READ_STRING();
        const int x = NET::READ_LONG();
        const int y = NET::READ_LONG();
        const int z = NET::READ_LONG();
        const int ry = NET::READ_LONG();
        if (debug)
            Debug::Log(fmt::format("VoxelMap index: {}, name: {}, position ", i, mapName) +
                       fmt::format("({}, {}, {}), rotation {}", x, y, z, ry));
        map->VoxelMaps.emplace_back(std::move(mapName), engine::Vector3Int(x, y, z), ry);
    }
    return map;
}

}  // namespace

VoxelBattleMap* VoxelBattleMap::Instance = nullptr;

static engine::ComponentType<VoxelBattleMap> kVoxelBattleMapType("VoxelBattleMap",
                                                                 {engine::Field("m_Debug",
                                                                                &VoxelBattleMap::m_Debug)});

// Builds the new list aside and moves it in at the end, so the old records are replaced, not added
// to. Both the active and the persistent scene are walked, from each root down.
void VoxelBattleMapData::UpdateVoxelMapsData() {
    std::vector<VoxelMapData> maps;
    engine::World& w = engine::World::Get();
    for (engine::Scene* s : {&w.activeScene(), &w.persistentScene()})
        for (GameObject* root : s->GetRootGameObjects()) {
            // An object marked for destruction can still be among the roots, and its map is not to
            // be saved.
            if (root->IsDestroyPending()) continue;
            for (VoxelMapSceneItem* item : root->GetComponentsInChildren<VoxelMapSceneItem>(true)) {
                if (item->MapName.empty()) continue;
                Debug::Log("VoxelMap Name " + item->MapName);
                maps.emplace_back(item->MapName, item->CellPosition(), item->RotationY());
            }
        }
    VoxelMaps = std::move(maps);
}

// Only builds a record and returns it; VoxelMaps is not changed, so the caller has to store it.
VoxelMapData VoxelBattleMapData::AddMapData(const std::string& mapName, engine::Vector3Int position,
                                            int rotationY) {
    return VoxelMapData(mapName, position, rotationY);
}

void VoxelBattleMap::Awake() {
    Instance = this;
}

// A newer component may have taken Instance in its Awake; the older one must not clear it then.
void VoxelBattleMap::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

std::string VoxelBattleMap::MapsDirectory() {
    return (Application::persistentDataPath() / "Maps").string() + "/";
}

std::string VoxelBattleMap::GetMapPath(std::string_view name) {
    return MapsDirectory() + std::string(name) + m_MapFileExtention;
}

// Replaces the description only; no block of the world is touched. Its list of maps is empty until
// Save fills it from the scene.
void VoxelBattleMap::NewEmpty(const std::string& mapName, int sizeX, int sizeY, int sizeZ) {
    Map = std::make_unique<VoxelBattleMapData>(m_CurrentMapVersion, mapName, sizeX, sizeY, sizeZ);
    if (m_Debug) Debug::Log("New map.");
    Loaded = true;
}

bool VoxelBattleMap::Save(const std::string& fileName) {
    if (fileName.empty()) return false;
    if (!VoxelMap::IsPlainFileName(fileName)) {
        Debug::LogErrorf("VoxelBattleMap: '{}' is not a plain file name", fileName);
        return false;
    }
    if (!Map) {
        Debug::LogError("VoxelBattleMap: there is no battle map to save");
        return false;
    }
    std::error_code ec;
    fs::create_directories(MapsDirectory(), ec);
    // The scene is the source of the records, so edits made to VoxelMaps by hand are lost here.
    Map->UpdateVoxelMapsData();
    Debug::Logf("Save Version {} | Name {}", Map->Version, Map->MapName);
    NET::BEGIN_WRITE(10, 11);
    if (Map->Version != m_CurrentMapVersion) {
        Debug::LogErrorf("Error find file version - {}", Map->Version);
        return false;
    }
    NET::WRITE_LONG(m_CurrentMapVersion);
    NET::WRITE_STRING(Map->MapName);
    NET::WRITE_LONG(Map->SizeX);
    NET::WRITE_LONG(Map->SizeY);
    NET::WRITE_LONG(Map->SizeZ);
    if (m_Debug) Debug::Logf("VoxelMaps {}", Map->VoxelMaps.size());
    NET::WRITE_LONG(static_cast<int32_t>(Map->VoxelMaps.size()));
    for (const VoxelMapData& m : Map->VoxelMaps) {
        NET::WRITE_STRING(m.MapName);
        NET::WRITE_LONG(m.PositionX);
        NET::WRITE_LONG(m.PositionY);
        NET::WRITE_LONG(m.PositionZ);
        NET::WRITE_LONG(m.RotationY);
    }
    Debug::Logf("writepos {}", NET::WRITE_LEN());
    NET::END_WRITE();
    // Checked once after the last write, so an overflow in any field is caught before a file is
    // touched.
    if (NET::WRITE_ERROR()) {
        Debug::LogErrorf("VoxelBattleMap: '{}' with {} maps does not fit in {} bytes", Map->MapName,
                         Map->VoxelMaps.size(), NET::SENDBUFFER_SIZE);
        return false;
    }
    const std::string path = GetMapPath(fileName);
    const auto data = NET::WRITE_DATA();
    // The old description stays whole until the new one is on the disk.
    std::string why;
    if (!engine::WriteFileAtomically(path, data.first(static_cast<size_t>(NET::WRITE_LEN())), &why)) {
        Debug::LogErrorf("VoxelBattleMap: cannot write {}", why);
        return false;
    }
    if (m_Debug) Debug::Log("BattleMap saved: " + path);
    return true;
}

void VoxelBattleMap::Load(const std::string& fileName) {
    StartCoroutine(LoadRoutine(fileName), "Load");
}

// Taken by value, so the name lives in the coroutine's frame even if the caller's string is gone
// when the body runs.
engine::Routine VoxelBattleMap::LoadRoutine(std::string fileName) {
    Loaded = false;
    const std::string folder = MapsDirectory();
    std::error_code ec;
    if (!fs::is_directory(folder, ec)) {
        if (m_Debug) Debug::LogError("Error loading map. Directory no exists: " + folder);
        co_return;
    }
    const std::string path = GetMapPath(fileName);
    if (!VoxelMap::IsPlainFileName(fileName) || !fs::is_regular_file(path, ec)) {
        if (m_Debug) Debug::LogError("Error loading map. File no exists: " + path);
        co_return;
    }
    const auto size = fs::file_size(path, ec);
    if (ec || size > kMaxFileBytes) {
        Debug::LogErrorf("VoxelBattleMap: {} is not a battle map ({} bytes)", path, ec ? 0 : size);
        co_return;
    }
    std::vector<uint8_t> bytes;
    {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The file can grow between the size check and the read, so the length is bounded again.
    const int len = static_cast<int>(std::min<size_t>(bytes.size(), kMaxFileBytes));
    auto map = ReadDescription(bytes, len, m_Debug);
    // Up to here Map and the world are as they were; a rejected description ends the routine
    // before either changes.
    if (!map) co_return;
    Map = std::move(map);

    VoxelMap::LoadBinPrepare(*Map);
    for (const VoxelMapData& item : Map->VoxelMaps) VoxelMap::LoadBinAdditional(item, nullptr, 0);
    VoxelMap::LoadBinComplete();
    if (m_Debug) Debug::Log("BattleMap loaded: " + path);
    Loaded = true;
}
