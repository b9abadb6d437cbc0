// The voxel world messages against a scripted game server on 127.0.0.1: the map stream (size,
// cubes, closing message) and its bounds, block edits with their particles, and destruction into
// debris pieces with their block counts, lifetimes, torque and vertex cut. The server also streams
// a built-in map for a headless picture (voxel_streamed.png in the build folder).
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <thread>

#include "combat/VDestr.h"
#include "core/Console.h"
#include "core/EngineSettings.h"
#include "core/Hook.h"
#include "core/Layers.h"
#include "engine/net/Gzip.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Screenshot.h"
#include "engine/scene/SceneManager.h"
#include "net/ClientHooks.h"
#include "tests/net/GameClientTestUtil.h"
#include "tests/support/Pixels.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/VoxelMultList.h"
#include "world/VoxelPalette.h"
#include "world/VoxelRadar.h"
#include "world/_MeshBuilder.h"

using gctest::Bytes;
using gctest::Frame;
using testsupport::ScriptedTcpPeer;

namespace {

// One 16-block cube in the network layout: a type plane and a palette plane.
struct NetCube {
    Bytes cells = Bytes(2 * 4096, 0);
    NetCube& Set(int x, int y, int z, int type, int palette) {
        cells[x * 256 + y * 16 + z] = static_cast<uint8_t>(type);
        cells[x * 256 + y * 16 + z + 4096] = static_cast<uint8_t>(palette);
        return *this;
    }
};

Bytes ChunkFrame(int cx, int cy, int cz, const Bytes& body) {
    Frame f(150);
    f.B(cx).B(cy).B(cz);
    f.b.insert(f.b.end(), body.begin(), body.end());
    return f.Fix().b;
}

// Message 156 with the body as given.
Bytes RawDestructionFrame(int compressed, int x0, int y0, int z0, int w, int h, int d, const Bytes& body) {
    Frame f(156);
    f.B(compressed).S(x0).S(y0).S(z0).B(w).B(h).B(d);
    f.b.insert(f.b.end(), body.begin(), body.end());
    return f.Fix().b;
}

Bytes DestructionFrame(int x0, int y0, int z0, int w, int h, int d, const Bytes& cells, bool gzip = false) {
    return RawDestructionFrame(gzip ? 1 : 0, x0, y0, z0, w, h, d,
                               gzip ? engine::Gzip::Compress(cells) : cells);
}

std::vector<GameObject*> Roots(std::string_view prefix) {
    std::vector<GameObject*> out;
    for (GameObject* go : engine::SceneManager::GetActiveScene().GetRootGameObjects())
        if (go && !go->IsDestroyPending() && go->name.rfind(prefix, 0) == 0) out.push_back(go);
    return out;
}

void UseVoxelMode() {
    EngineSettings::ApplyEngineMode(EngineMode::ClassicWithOptimizationAndGlass);
    Controll::voxelplayer = true;
    VoxelAtlas::loaded = false;
    VoxelAtlas::Init();
    VoxelPalette::loaded = false;
    VoxelPalette::Init(false);
}

// Drops the map a case built itself before it streams the same map in.
void ResetVoxelWorld() {
    VoxelMap::Clear();
    VoxelMap::goMap.reset();
    VoxelMap::StaticGlassChunk.reset();
    VoxelMap::DynamicGlassChunk.reset();
    VoxelMap::zs.clear();
    VoxelMultList::rlist.clear();
    _MeshBuilder::mesh.reset();
    VoxelRadar::Clear();
}

class GameClientVoxel : public gctest::GameClientFixture {
protected:
    void SetUp() override {
        GameClientFixture::SetUp();
        UseVoxelMode();
        GameObject::Create("Map");
        ConnectTo(peer);
    }
    // Sends frames and pumps the client until all of them were dispatched (the recorder sees each
    // frame as it is handed to its handler).
    void DeliverAll(const std::vector<Bytes>& frames) {
        DemoRec::active = true;
        DemoRec::record = true;
        DemoRec::plist.clear();
        for (const Bytes& f : frames) ASSERT_TRUE(peer.Send(f));
        const size_t n = frames.size();
        ASSERT_TRUE(StepUntil([n] { return DemoRec::plist.size() >= n; }, 10000));
        DemoRec::active = false;
        DemoRec::record = false;
    }
    // A world of x * y * z units with a floor of solid blocks at y = 0 and 1, streamed and closed.
    void StreamFloorWorld(int x, int y, int z) {
        std::vector<Bytes> frames{Frame(152).B(x).B(y).B(z).Z("m").Z("").b};
        for (int cx = 0; cx < x; ++cx)
            for (int cz = 0; cz < z; ++cz) {
                NetCube cube;
                for (int i = 0; i < 16; ++i)
                    for (int k = 0; k < 16; ++k) cube.Set(i, 0, k, 2, 3).Set(i, 1, k, 1, 5);
                frames.push_back(ChunkFrame(cx, 0, cz, engine::Gzip::Compress(cube.cells)));
            }
        frames.push_back(Frame(151).b);
        DeliverAll(frames);
        ASSERT_TRUE(VoxelMap::chunks);
    }
    static bool AnyDirty() {
        for (int x = 0; x < VoxelMap::MAP_SIZE_X; ++x)
            for (int y = 0; y < VoxelMap::MAP_SIZE_Y; ++y)
                for (int z = 0; z < VoxelMap::MAP_SIZE_Z; ++z)
                    if (CChunk* c = VoxelMap::chunks->Get(x, y, z); c && c->dirty) return true;
        return false;
    }

    ScriptedTcpPeer peer;
};

TEST_F(GameClientVoxel, TheStreamMakesTheWorldFillsCubesAndMeshesOnlyAtTheEnd) {
    VoxelMap::SetBlock(1, 1, 1, Color::white(), 1);  // no world yet: nothing
    NetCube cube;
    cube.Set(0, 0, 0, 5, 3).Set(15, 15, 15, 6, 4).Set(1, 1, 1, 52, 2);
    DeliverAll({Frame(152).B(2).B(1).B(3).Z("name").Z("x").b,
                ChunkFrame(1, 0, 2, engine::Gzip::Compress(cube.cells)), ChunkFrame(0, 0, 0, {})});
    ASSERT_TRUE(VoxelMap::chunks);
    EXPECT_EQ(VoxelMap::BLOCK_SIZE_X, 32);
    EXPECT_EQ(VoxelMap::BLOCK_SIZE_Z, 48);
    EXPECT_EQ(VoxelMap::GetBlock(16, 0, 32), 5);  // chunk (1, 0, 2) starts at block (16, 0, 32)
    EXPECT_TRUE(VoxelMap::GetLastColor() == VoxelPalette::GetColor(3));
    EXPECT_EQ(VoxelMap::GetBlock(31, 15, 47), 6);
    EXPECT_EQ(VoxelMap::GetBlock(17, 1, 33), 0);  // player clip is left out of streamed cubes
    EXPECT_TRUE(Logged("left as air"));           // the empty cube
    EXPECT_TRUE(VoxelMap::zs.empty());
    EXPECT_FALSE(VoxelMap::skipplayerclip);
    CChunk* chunk = VoxelMap::GetChunkByBlock(16, 0, 32);
    ASSERT_TRUE(chunk);
    EXPECT_FALSE(chunk->go);  // nothing meshed before the closing message

    DeliverAll({Frame(151).b});
    EXPECT_TRUE(chunk->go);
    EXPECT_FALSE(AnyDirty());
    EXPECT_TRUE(VoxelMap::goMapPlatform);  // the background came with it
}

TEST_F(GameClientVoxel, AMapSizeBeyondTheCapIsRefusedAndLeavesNoWorld) {
    struct Case {
        int x, y, z;
        bool made;
    };
    const Case cases[] = {{4, 9, 4, false}, {1, 1, 1, true}, {0, 0, 0, true}, {2, 8, 2, true}};
    for (const Case& c : cases) {
        log.clear();
        DeliverAll({Frame(152).B(c.x).B(c.y).B(c.z).Z("a").Z("b").b});
        EXPECT_EQ(static_cast<bool>(VoxelMap::chunks), c.made) << c.x << "," << c.y << "," << c.z;
        if (!c.made) {
            EXPECT_TRUE(Logged("map size 4,9,4 refused"));
        }
    }
    // A cube after a refused size lands nowhere and is harmless.
    DeliverAll({Frame(152).B(200).B(200).B(200).Z("").Z("").b,
                ChunkFrame(0, 0, 0, engine::Gzip::Compress(NetCube().Set(0, 0, 0, 1, 1).cells)),
                Frame(151).b});
    EXPECT_FALSE(VoxelMap::chunks);
}

TEST_F(GameClientVoxel, BreakingAndBuildingBlocks) {
    StreamFloorWorld(1, 1, 1);
    VoxelMap::SetBlock(4, 2, 4, VoxelPalette::GetColor(8), VoxelAtlas::FlagGlassDynamic);
    VoxelMap::TryRenderGlass();
    CChunk* chunk = VoxelMap::GetChunkByBlock(3, 1, 3);
    ASSERT_TRUE(chunk && chunk->go);
    const int before = chunk->go->GetComponent<engine::MeshFilter>()->sharedMesh->vertexCount();

    // 153: a solid block breaks into block particles of its colour and the chunk is re-meshed.
    VoxelMap::GetBlock(3, 1, 3);
    const Color dirt = VoxelMap::GetLastColorFixed();
    DeliverAll({Frame(153).S(3).S(1).S(3).b});
    EXPECT_EQ(VoxelMap::GetBlock(3, 1, 3), 0);
    EXPECT_NE(chunk->go->GetComponent<engine::MeshFilter>()->sharedMesh->vertexCount(), before);
    EXPECT_FALSE(AnyDirty());
    auto fx = Roots("vfx_block");
    ASSERT_EQ(fx.size(), 1u);
    EXPECT_EQ(fx[0]->transform()->position(), Vector3(3.5f, 1.5f, 3.5f));
    EXPECT_TRUE(fx[0]->GetComponent<engine::ParticleSystem>()->startColor == dirt);
    // Dynamic glass gives glass particles; air gives nothing.
    DeliverAll({Frame(153).S(4).S(2).S(4).b, Frame(153).S(3).S(1).S(3).b, Frame(153).S(900).S(1).S(3).b});
    EXPECT_EQ(VoxelMap::GetBlock(4, 2, 4), 0);
    EXPECT_EQ(Roots("vfx_glass").size(), 1u);
    EXPECT_EQ(Roots("vfx_block").size(), 1u);
    StepSeconds(2.1f);
    EXPECT_TRUE(Roots("vfx_").empty());  // the effects are cleaned up after 2 s

    // 154: the full message builds the given type in the palette colour; a short one a white 40.
    DeliverAll({Frame(154).S(5).S(2).S(5).B(7).B(9).b, Frame(154).S(6).S(2).S(6).b});
    EXPECT_EQ(VoxelMap::GetBlock(5, 2, 5), 9);
    EXPECT_TRUE(VoxelMap::GetLastColor() == VoxelPalette::GetColor(7));
    EXPECT_EQ(VoxelMap::GetBlock(6, 2, 6), 40);
    EXPECT_TRUE(VoxelMap::GetLastColor() == Color::white());
    EXPECT_FALSE(AnyDirty());
}

TEST_F(GameClientVoxel, SeveralBlocksBreakTogether) {
    StreamFloorWorld(2, 1, 1);
    // One triple, several triples across a chunk border, and none: every cell cleared, each
    // touched chunk re-meshed, nothing left marked.
    DeliverAll({Frame(155).B(2).B(1).B(2).b});
    EXPECT_EQ(VoxelMap::GetBlock(2, 1, 2), 0);
    EXPECT_FALSE(AnyDirty());
    DeliverAll({Frame(155).B(7).B(1).B(2).B(8).B(1).B(2).B(16).B(0).B(2).B(1).b, Frame(155).b});
    for (int x : {7, 8}) EXPECT_EQ(VoxelMap::GetBlock(x, 1, 2), 0);
    EXPECT_EQ(VoxelMap::GetBlock(16, 0, 2), 0);
    EXPECT_EQ(VoxelMap::GetBlock(1, 1, 2), 1);  // the stray byte is not a triple
    EXPECT_FALSE(AnyDirty());
    EXPECT_TRUE(Roots("vfx_").empty());  // no particles with this message
}

TEST_F(GameClientVoxel, DestructionMakesDebrisPiecesWithTheirCountsAndLifetime) {
    StreamFloorWorld(2, 1, 2);
    for (int x = 0; x < 32; ++x)
        for (int z = 0; z < 32; ++z)
            for (int y = 2; y < 10; ++y) VoxelMap::SetBlock(x, y, z, VoxelPalette::GetColor(9), 5);
    VoxelMap::SetBlock(12, 3, 12, VoxelPalette::GetColor(8), VoxelAtlas::FlagGlassDynamic);
    VoxelMap::RenderDirty();

    struct Case {
        const char* what;
        int x0, y0, z0, w, h, d;
        bool gzip;
        int pieces;
        int blockcount;
        size_t glassfx;
    };
    const Case cases[] = {
        {"2x3x2", 2, 2, 2, 2, 3, 2, false, 1, 12, 0},
        {"3x3x2, packed", 6, 2, 2, 3, 3, 2, true, 1, 18, 0},
        {"with dynamic glass", 11, 2, 11, 2, 3, 2, false, 1, 11, 1},
        {"over air", 2, 11, 2, 2, 2, 2, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        const Bytes cells(static_cast<size_t>(c.w * c.h * c.d), 1);
        DeliverAll({DestructionFrame(c.x0, c.y0, c.z0, c.w, c.h, c.d, cells, c.gzip)});
        auto pieces = Roots("destr_");
        ASSERT_EQ(static_cast<int>(pieces.size()), c.pieces) << c.what;
        EXPECT_EQ(Roots("vfx_glass").size(), c.glassfx) << c.what;
        for (int i = 0; i < c.w; ++i)
            for (int j = 0; j < c.h; ++j)
                for (int k = 0; k < c.d; ++k) EXPECT_EQ(VoxelMap::GetBlock(c.x0 + i, c.y0 + j, c.z0 + k), 0);
        EXPECT_FALSE(AnyDirty()) << c.what;
        if (c.pieces == 0) continue;
        GameObject* piece = pieces[0];
        EXPECT_EQ(piece->name, fmt::format("destr_{}", piece->GetInstanceID()));
        EXPECT_EQ(piece->GetComponent<VDestr>()->blockcount, c.blockcount) << c.what;
        EXPECT_EQ(piece->layer, Layers::Destr);
        EXPECT_EQ(piece->transform()->position(), Vector3(c.x0, c.y0, c.z0));
        auto* collider = piece->GetComponent<engine::MeshCollider>();
        ASSERT_TRUE(collider);
        EXPECT_TRUE(collider->convex && collider->isTrigger);
        EXPECT_EQ(piece->GetComponent<engine::Rigidbody>()->interpolation,
                  engine::RigidbodyInterpolation::Interpolate);
        EXPECT_GT(piece->GetComponent<engine::MeshFilter>()->sharedMesh->vertexCount(), 0);
        // Lifetime 2 + 0.02 * h seconds.
        StepSeconds(2.0f);
        EXPECT_EQ(Roots("destr_").size(), 1u) << c.what;
        StepSeconds(0.1f);
        EXPECT_TRUE(Roots("destr_").empty()) << c.what;
    }
}

TEST_F(GameClientVoxel, TheTorqueIsSeededByTheBoxAndSmallerForLargePieces) {
    StreamFloorWorld(2, 1, 2);
    auto spinOf = [&](int x0, int w, int h, int d) {
        for (int i = 0; i < w; ++i)
            for (int j = 0; j < h; ++j)
                for (int k = 0; k < d; ++k) VoxelMap::SetBlock(x0 + i, 4 + j, 4 + k, Color::white(), 5);
        DeliverAll({DestructionFrame(x0, 4, 4, w, h, d, Bytes(static_cast<size_t>(w * h * d), 1))});
        auto pieces = Roots("destr_");
        EXPECT_EQ(pieces.size(), 1u);
        if (pieces.empty()) return Vector3();
        Step(5);
        const Vector3 spin = pieces[0]->GetComponent<engine::Rigidbody>()->angularVelocity();
        Object::DestroyImmediate(pieces[0]);
        return spin;
    };
    // Seed 23 + 4 + 4 + 2 + 2 + 2 = 37, the same as 20 + 4 + 4 + 3 + 3 + 3 for the larger box.
    const Vector3 a = spinOf(23, 2, 2, 2);
    const Vector3 again = spinOf(23, 2, 2, 2);  // the same box turns the same way
    EXPECT_GT(a.magnitude(), 0.5f);
    EXPECT_NEAR((a - again).magnitude(), 0.0f, 1e-4f);
    // 27 blocks are more than 16: the same drawn torque, times 0.1.
    const Vector3 big = spinOf(20, 3, 3, 3);
    EXPECT_NEAR((big - a * 0.1f).magnitude(), 0.0f, 1e-3f);
}

TEST_F(GameClientVoxel, ADebrisMeshIsCutPastItsVertexLimitAndTheCutPiecesDoNotSpin) {
    StreamFloorWorld(2, 2, 2);
    // A chequer of single blocks: each shows all six faces, so 2,704 of them pass 64,872 vertices.
    int solid = 0;
    for (int x = 0; x < 24; ++x)
        for (int y = 2; y < 26; ++y)
            for (int z = 0; z < 24; ++z)
                if ((x + y + z) % 2 == 0) {
                    VoxelMap::SetBlock(x, y, z, Color::white(), 5);
                    ++solid;
                }
    VoxelMap::RenderDirty();
    ASSERT_GT(solid * 24, 2 * Client::kMaxDestrVertices);
    DeliverAll({DestructionFrame(0, 2, 0, 24, 24, 24, Bytes(24 * 24 * 24, 1), true)});
    auto pieces = Roots("destr_");
    ASSERT_EQ(pieces.size(), 3u);
    int total = 0;
    for (GameObject* p : pieces) {
        total += p->GetComponent<VDestr>()->blockcount;
        EXPECT_LE(p->GetComponent<engine::MeshFilter>()->sharedMesh->vertexCount(),
                  Client::kMaxDestrVertices + 24);
    }
    EXPECT_EQ(total, 24 * 24 * 24);  // air cells count too
    Step(5);
    for (GameObject* p : pieces)
        EXPECT_EQ(p->GetComponent<engine::Rigidbody>()->angularVelocity(), Vector3());
}

TEST_F(GameClientVoxel, HostileDestructionsAreBounded) {
    StreamFloorWorld(1, 1, 1);
    // Cells the frame does not hold are zero; a packed stream inflates to at most the box; a
    // damaged one is logged; a box off the world only counts its cells.
    DeliverAll({DestructionFrame(0, 0, 0, 255, 255, 255, {1, 1}),
                DestructionFrame(0, 0, 0, 2, 2, 2, Bytes(60000, 1), true),
                DestructionFrame(5, 0, 5, 2, 2, 2, Bytes{0x1f, 0x8b, 8, 0, 1, 2, 3}, false),
                RawDestructionFrame(1, 3, 0, 3, 2, 2, 2,
                                    Bytes{0x1f, 0x8b, 8, 0, 0, 0, 0, 0, 0, 3, 0xFF, 0xFF, 0xFF}),
                DestructionFrame(60000, 60000, 60000, 4, 4, 4, Bytes(64, 1))});
    EXPECT_EQ(VoxelMap::GetBlock(0, 0, 0), 0);
    EXPECT_EQ(VoxelMap::GetBlock(1, 0, 0), 0);
    EXPECT_EQ(VoxelMap::GetBlock(2, 0, 0), 2);  // past the two cells the first frame held
    EXPECT_EQ(VoxelMap::GetBlock(1, 1, 1), 0);
    EXPECT_EQ(VoxelMap::GetBlock(2, 1, 1), 1);
    EXPECT_EQ(VoxelMap::GetBlock(3, 1, 3), 1);  // the damaged stream gave no cell
    EXPECT_TRUE(Logged("destruction cells at 3,0,3 are damaged"));
    ASSERT_FALSE(_MeshBuilder::mesh && _MeshBuilder::GetVerticesCount() > 0);
}

// Resident memory of the process in bytes.
size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    size_t pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<size_t>(::sysconf(_SC_PAGESIZE));
}

TEST_F(GameClientVoxel, ADestructionOverALargeSolidWorldMakesAFewPiecesAndClearsEveryBlock) {
    // 256 x 32 x 256 solid blocks, and a packed all-ones box of 255 on every side over it.
    DeliverAll({Frame(152).B(16).B(2).B(16).Z("m").Z("").b});
    ASSERT_TRUE(VoxelMap::chunks);
    for (int x = 0; x < 256; ++x)
        for (int y = 0; y < 32; ++y)
            for (int z = 0; z < 256; ++z) VoxelMap::SetBlock(x, y, z, Color::white(), 1);
    VoxelMap::RenderDirty();
    const Bytes box = DestructionFrame(0, 0, 0, 255, 255, 255, Bytes(255 * 255 * 255, 1), true);
    const size_t before = ResidentBytes();
    const auto start = std::chrono::steady_clock::now();
    DeliverAll({box});
    const auto took = std::chrono::steady_clock::now() - start;

    EXPECT_LT(took, std::chrono::seconds(60));  // generous for sanitizer builds; about 1 s in a release build
    EXPECT_LT(ResidentBytes(), before + (size_t{512} << 20));
    const auto pieces = Roots("destr_");
    EXPECT_EQ(pieces.size(), static_cast<size_t>(Client::kMaxDestrPieces));
    EXPECT_TRUE(Logged("reached 8 debris pieces"));
    for (int x : {0, 100, 254})
        for (int y : {0, 15, 31})
            for (int z : {0, 77, 254}) EXPECT_EQ(VoxelMap::GetBlock(x, y, z), 0) << x << "," << y << "," << z;
    EXPECT_EQ(VoxelMap::GetBlock(255, 10, 10), 1);  // just outside the box
    EXPECT_FALSE(AnyDirty()) << "the cleared chunks are meshed again";
}

// A gzip stream of 32 MiB of zeros: far more cells than the largest box holds, in about 33 KB.
const Bytes& ZeroStream() {
    static const Bytes stream = engine::Gzip::Compress(Bytes(size_t{32} << 20, 0));
    return stream;
}

// Counts the closing work of a map stream (meshing, radar picture, background) while it lives.
class MapStreamCount {
public:
    MapStreamCount() : m_inner(ClientHooks::mapStreamed) {
        ClientHooks::mapStreamed.Set([this] {
            ++count;
            m_inner();
        });
    }
    ~MapStreamCount() { ClientHooks::mapStreamed = m_inner; }
    int count = 0;

private:
    Hook<void()> m_inner;
};

// The peer's side of a hostile run: it sends `bytes`, then takes every frame the client sends and
// notes when each of its pings arrived, until Stop. The client's pings run on the real clock.
class PingWatch {
public:
    PingWatch(ScriptedTcpPeer& peer, Bytes bytes) : m_peer(peer) {
        // The wall clock from one fixed start, so that a later watch goes on from where the
        // client's next ping is due.
        static const gctest::Clock::time_point start = gctest::Clock::now();
        BaseClient::SetRealTimeSource(
            [] { return std::chrono::duration<float>(gctest::Clock::now() - start).count(); });
        peer.RunAsync([this, bytes = std::move(bytes)](ScriptedTcpPeer& p) {
            if (!bytes.empty()) p.Send(bytes);
            while (!m_stop)
                if (auto f = p.ReceiveFrame(200); f && (*f)[1] == Client::kPingId)
                    m_times.push_back(gctest::Clock::now());
        });
    }
    ~PingWatch() { Stop(); }
    // Stops reading; the longest time between two pings in seconds.
    double Stop() {
        m_stop = true;
        m_peer.Join();
        double longest = 0;
        for (size_t i = 1; i < m_times.size(); ++i)
            longest = std::max(longest, std::chrono::duration<double>(m_times[i] - m_times[i - 1]).count());
        return longest;
    }
    size_t pings() const { return m_times.size(); }

private:
    ScriptedTcpPeer& m_peer;
    std::atomic<bool> m_stop{false};
    std::vector<gctest::Clock::time_point> m_times;
};

Bytes Joined(const std::vector<Bytes>& frames) {
    Bytes all;
    for (const Bytes& f : frames) all.insert(all.end(), f.begin(), f.end());
    return all;
}

TEST_F(GameClientVoxel, AFewMarkedCellsInTheLargestBoxClearExactlyThoseCells) {
    DeliverAll({Frame(152).B(16).B(1).B(16).Z("m").Z("").b});  // 256 x 16 x 256 blocks
    ASSERT_TRUE(VoxelMap::chunks);
    constexpr int kSide = 255;
    struct Cell {
        int x, y, z;
    };
    // Corners and a middle cell of the box, each among solid neighbours, and one marked cell above
    // the world, which only counts.
    const Cell marked[] = {{0, 0, 0}, {254, 15, 254}, {100, 7, 3}};
    const Cell above{3, 200, 3};
    for (const Cell& c : marked)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz)
                    VoxelMap::SetBlock(c.x + dx, c.y + dy, c.z + dz, Color::white(), 3);
    VoxelMap::RenderDirty();
    // The stream goes on with zeros and ones far past the box's last cell.
    Bytes cells(size_t{32} << 20, 0);
    auto at = [&](const Cell& c) { return static_cast<size_t>(c.x + kSide * (c.y + kSide * c.z)); };
    for (const Cell& c : marked) cells[at(c)] = 1;
    cells[at(above)] = 7;
    for (size_t n = size_t{kSide} * kSide * kSide; n < cells.size(); n += 4099) cells[n] = 1;
    DeliverAll({DestructionFrame(0, 0, 0, kSide, kSide, kSide, cells, true)});

    for (const Cell& c : marked)
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                for (int dz = -1; dz <= 1; ++dz) {
                    const int x = c.x + dx, y = c.y + dy, z = c.z + dz;
                    if (VoxelMap::GetBlock(x, y, z) < 0) continue;  // outside the world
                    EXPECT_EQ(VoxelMap::GetBlock(x, y, z), dx == 0 && dy == 0 && dz == 0 ? 0 : 3)
                        << x << "," << y << "," << z;
                }
    const auto pieces = Roots("destr_");
    ASSERT_EQ(pieces.size(), 1u);
    EXPECT_EQ(pieces[0]->GetComponent<VDestr>()->blockcount, 4);
    EXPECT_FALSE(AnyDirty());
}

TEST_F(GameClientVoxel, AFloodOfInflatingDestructionsKeepsThePingsGoing) {
    StreamFloorWorld(1, 1, 1);
    const Bytes bomb = RawDestructionFrame(1, 0, 0, 0, 255, 255, 255, ZeroStream());
    ASSERT_LT(bomb.size(), 40000u);
    constexpr size_t kBombs = 200;
    DemoRec::active = DemoRec::record = true;  // the recorder counts what was dispatched
    DemoRec::plist.clear();

    // A control run first: the same steps with nothing arriving.
    double quiet = 0;
    {
        PingWatch watch(peer, {});
        const auto until = gctest::Clock::now() + std::chrono::seconds(3);
        while (gctest::Clock::now() < until) {
            Step(1, 0.0f);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        quiet = watch.Stop();
    }

    PingWatch watch(peer, Joined(std::vector<Bytes>(kBombs, bomb)));
    const auto start = gctest::Clock::now();
    int frames = 0;
    // The deadline only guards against a hang.
    while (DemoRec::plist.size() < kBombs && gctest::Clock::now() < start + std::chrono::seconds(300)) {
        Step(1, 0.0f);
        ++frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    const double took = std::chrono::duration<double>(gctest::Clock::now() - start).count();
    const double longest = watch.Stop();
    std::fprintf(stderr,
                 "%zu zero-stream destructions: %.2f s over %d frames, %zu pings, longest gap %.2f s "
                 "(%.2f s without them)\n",
                 kBombs, took, frames, watch.pings(), longest, quiet);
    ASSERT_EQ(DemoRec::plist.size(), kBombs);
    // Each fills a frame's work, so the others wait: one a frame, with the pings between them.
    EXPECT_GE(frames, static_cast<int>(kBombs));
    EXPECT_LT(longest, 10.0) << "generous for a loaded machine; about 1 s on a quiet one";
    EXPECT_TRUE(client->isConnected());
    EXPECT_EQ(VoxelMap::GetBlock(0, 0, 0), 2);  // zeros clear nothing
}

TEST_F(GameClientVoxel, BurstsOfClosingMessagesMeshAndDrawTheWorldOnceEach) {
    MapStreamCount streams;
    DeliverAll({Frame(152).B(100).B(1).B(100).Z("m").Z("").b,
                ChunkFrame(3, 0, 4, engine::Gzip::Compress(NetCube().Set(1, 2, 3, 5, 3).cells))});
    ASSERT_TRUE(VoxelMap::chunks);
    constexpr int kBurst = 40;
    std::shared_ptr<engine::Texture2D> picture;
    size_t before = 0;
    for (int burst = 0; burst < 3; ++burst) {
        ASSERT_TRUE(peer.Send(Joined(std::vector<Bytes>(kBurst, Frame(151).b))));
        // The whole burst waits in the client's queue, so that one program frame hands it over.
        const size_t queued = kBurst * (4 + BaseClient::kQueuedFrameOverhead);
        const auto until = gctest::Clock::now() + std::chrono::seconds(10);
        while (client->cl->QueuedBytes() < queued && gctest::Clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        ASSERT_GE(client->cl->QueuedBytes(), queued);
        Step(1, 0.0f);
        EXPECT_EQ(client->cl->QueuedBytes(), 0u);
        EXPECT_EQ(streams.count, burst + 1);
        ASSERT_TRUE(VoxelRadar::tRadar && VoxelRadar::goRadar);
        EXPECT_EQ(VoxelRadar::goRadar->transform()->localScale(), Vector3(1600, 1, 1600));
        EXPECT_NEAR(VoxelRadar::tRadar->GetPixel(49, 67).a, 0.75f,
                    1.0f / 255);  // the one block, seen from above
        if (burst == 0) {
            picture = VoxelRadar::tRadar;
            before = ResidentBytes();
        }
        EXPECT_EQ(VoxelRadar::tRadar, picture) << "drawn into the texture it had";
    }
    // One picture of 1600 x 1600 is 10 MB.
    EXPECT_LT(ResidentBytes(), before + (size_t{40} << 20));
}

TEST_F(GameClientVoxel, TheClosingMessageOfTheLargestWorldKeepsThePingsGoing) {
    DeliverAll({Frame(152).B(255).B(1).B(255).Z("m").Z("").b});
    ASSERT_TRUE(VoxelMap::chunks);
    for (int x = 0; x < 4080; x += 397)
        for (int z = 0; z < 4080; z += 389) VoxelMap::SetBlock(x, 5, z, Color::white(), 2);
    DemoRec::active = DemoRec::record = true;
    DemoRec::plist.clear();
    PingWatch watch(peer, Frame(151).b);
    const auto start = gctest::Clock::now();
    const auto until = start + std::chrono::seconds(2);
    // Pings on each side of it.
    while (gctest::Clock::now() < until || DemoRec::plist.empty()) {
        Step(1, 0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
        if (gctest::Clock::now() > start + std::chrono::seconds(120)) break;
    }
    const double longest = watch.Stop();
    std::fprintf(stderr, "closing message of a 4080 x 16 x 4080 world: longest ping gap %.2f s\n", longest);
    ASSERT_EQ(DemoRec::plist.size(), 1u);
    ASSERT_TRUE(VoxelRadar::tRadar);
    EXPECT_EQ(VoxelRadar::tRadar->width(), 4080);
    EXPECT_NEAR(VoxelRadar::tRadar->GetPixel(397, 389).a, 0.75f, 1.0f / 255);
    EXPECT_EQ(VoxelRadar::tRadar->GetPixel(398, 389).a, 0.0f);
    EXPECT_LT(longest, 10.0) << "generous for a loaded machine";
}

// A built-in map streamed cube by cube, drawn headless.
class StreamedMapPicture : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        if (!StartPictureEngine(480, 320)) GTEST_SKIP() << "no OpenGL on this machine";
        BaseClient::SetRealTimeSource([] { return 0.0f; });
        GameObject* core = GameObject::Create("Core");
        Object::DontDestroyOnLoad(core);
        client = core->AddComponent<Client>();
        UseVoxelMode();
        GameObject::Create("Map");
    }
    Client* client = nullptr;
};

TEST_F(StreamedMapPicture, TheHouseMapArrivesCubeByCubeAndIsDrawn) {
    // The server's copy of the map: read from the built-in file, then sent in the network layout.
    VoxelMap::LoadBin("house", "Map", engine::Vector3Int(0, 0, 0), nullptr, 0);
    ASSERT_TRUE(VoxelMap::chunks);
    ASSERT_FALSE(Console::loglist.empty());
    ASSERT_EQ(Console::loglist.back(), "map loaded: house");
    const int ux = VoxelMap::BLOCK_SIZE_X / 16, uy = VoxelMap::BLOCK_SIZE_Y / 16,
              uz = VoxelMap::BLOCK_SIZE_Z / 16;
    std::vector<Bytes> frames{Frame(152).B(ux).B(uy).B(uz).Z("house").Z("").b};
    int glass = 0;
    for (int cx = 0; cx < ux; ++cx)
        for (int cy = 0; cy < uy; ++cy)
            for (int cz = 0; cz < uz; ++cz) {
                NetCube cube;
                for (int x = 0; x < 16; ++x)
                    for (int y = 0; y < 16; ++y)
                        for (int z = 0; z < 16; ++z) {
                            const int t = VoxelMap::GetBlock(cx * 16 + x, cy * 16 + y, cz * 16 + z);
                            if (t <= 0) continue;
                            glass += t == VoxelAtlas::FlagGlassStatic;
                            cube.Set(x, y, z, t, VoxelPalette::GetColor(VoxelMap::GetLastColor()));
                        }
                frames.push_back(ChunkFrame(cx, cy, cz, engine::Gzip::Compress(cube.cells)));
            }
    frames.push_back(Frame(151).b);
    ASSERT_GT(glass, 0);
    ResetVoxelWorld();

    ScriptedTcpPeer peer;
    client->Set("127.0.0.1", peer.Port());
    client->Connect();
    ASSERT_TRUE(peer.Accept());
    for (const Bytes& f : frames) ASSERT_TRUE(peer.Send(f));
    for (int i = 0; i < 2000 && !(VoxelMap::StaticGlassChunk && VoxelMap::StaticGlassChunk->go); ++i) {
        Step(1, 0.0f);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ASSERT_TRUE(VoxelMap::StaticGlassChunk && VoxelMap::StaticGlassChunk->go);
    ASSERT_TRUE(VoxelMap::GetChunkByBlock(12, 3, 10)->go);

    GameObject* sun = GameObject::Create("sun");
    sun->AddComponent<engine::Light>()->intensity = 0.8f;
    sun->transform()->SetEulerAngles(Vector3(50, 30, 0));
    GameObject* camGo = GameObject::Create("cam");
    camGo->transform()->SetPosition({16, 14, -10});
    camGo->transform()->LookAt({16, 3, 14});
    auto* cam = camGo->AddComponent<engine::Camera>();
    cam->clearFlags = engine::CameraClearFlags::SolidColor;
    const Color sky(0.6f, 0.75f, 0.95f, 1);
    cam->backgroundColor = sky;
    cam->cullingMask = ~(1 << Layers::TransparentFX);
    Step(2);
    auto shot = engine::Screenshot::CaptureScreen();
    ASSERT_TRUE(shot);
    SavePng(*shot, "voxel_streamed.png");

    auto at = [&](const Vector3& world) { return testsupport::PixelOf(*shot, *cam, world); };
    auto differs = [&](const Color& c) {
        return std::fabs(c.r - sky.r) + std::fabs(c.g - sky.g) + std::fabs(c.b - sky.b) > 0.1f;
    };
    EXPECT_TRUE(differs(at({15.5f, 7.9f, 15.0f}))) << "the roof";
    EXPECT_TRUE(differs(at({5.5f, 1.9f, 5.5f}))) << "the yard";
    const Color wall = at({11.0f, 5.0f, 9.9f});
    EXPECT_TRUE(differs(wall)) << "the wall";
}

}  // namespace
