// The game server's voxel world messages: the map stream (size, one message per 16-block cube, the
// closing message that meshes everything), block edits, the destruction of a box of blocks into
// falling debris pieces, and the two voxel-mode interface messages. Every size and count comes from
// the server: the world size is capped before anything is made, a packed cube inflates into at most
// one cube and a destruction's cells into at most its box, and a destruction makes at most
// kMaxDestrPieces debris pieces however many blocks it clears.
#include <algorithm>

#include "combat/GOC.h"
#include "combat/Misc.h"
#include "combat/VDestr.h"
#include "core/Layers.h"
#include "engine/math/Random.h"
#include "engine/net/Gzip.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "hud/HUD.h"
#include "match/Controll.h"
#include "net/Client.h"
#include "net/NET.h"
#include "world/VoxelAtlas.h"
#include "world/VoxelMap.h"
#include "world/VoxelMultList.h"
#include "world/VoxelPalette.h"
#include "world/VoxelRadar.h"
#include "world/_BlockBuilder.h"
#include "world/_MeshBuilder.h"

namespace {

constexpr int kChunk = VoxelMap::SERVER_CHUNK_SIZE;
constexpr int kBuiltBlockFallback = 40;

// Payload bytes of the frame being dispatched.
int PayloadLength() {
    return std::max(0, NET::readlen - 4);
}

}  // namespace

void Client::recv_zchunk() {
    const int cx = NET::READ_BYTE();
    const int cy = NET::READ_BYTE();
    const int cz = NET::READ_BYTE();
    const int pos = std::min(NET::READ_POS(), NET::readlen);
    // Inflated straight from the frame: no copy of the packed bytes.
    VoxelMap::skipplayerclip = true;
    VoxelMap::UncompressAndSetBlock(
        NET::readbuffer.subspan(static_cast<size_t>(pos), static_cast<size_t>(NET::readlen - pos)),
        cx * kChunk, cy * kChunk, cz * kChunk, true);
    VoxelMap::skipplayerclip = false;
}

void Client::recv_zchunk_finish() {
    // The scene's light probes would go here; the engine keeps none.
    VoxelMap::RenderAll();
    VoxelRadar::GenerateRadar();
    Controll::CreateRadar();
    VoxelMap::LoadBackground();
}

void Client::recv_mapinfo() {
    const int x = NET::READ_BYTE();
    const int y = NET::READ_BYTE();
    const int z = NET::READ_BYTE();
    NET::READ_STRING();
    NET::READ_STRING();
    VoxelPalette::Init(false);
    VoxelAtlas::Init();
    VoxelMap::Clear();
    if (x > kMaxMapUnitsXZ || y > kMaxMapUnitsY || z > kMaxMapUnitsXZ) {
        Debug::LogErrorf("game: map size {},{},{} refused (at most {},{},{})", x, y, z, kMaxMapUnitsXZ,
                         kMaxMapUnitsY, kMaxMapUnitsXZ);
        return;
    }
    VoxelMap::Create(x, y, z, "Map", engine::Vector3Int(0, 0, 0));
}

void Client::recv_attackblock() {
    const int x = NET::READ_SHORT();
    const int y = NET::READ_SHORT();
    const int z = NET::READ_SHORT();
    const int type = VoxelMap::GetBlock(x, y, z);
    if (type <= 0) return;
    const Color c = VoxelMap::GetLastColorFixed();
    VoxelMap::SetBlock(x, y, z, Color::white(), 0);
    VoxelMap::RenderBlock(x, y, z);
    VoxelMap::TryRenderGlass();
    Misc::DeleteHoles(x, y, z);
    if (type == VoxelAtlas::FlagGlassDynamic)
        Misc::CreateGlassFX(x, y, z, c);
    else
        Misc::CreateBlockFX(x, y, z, c);
}

void Client::recv_buildblock() {
    const int x = NET::READ_SHORT();
    const int y = NET::READ_SHORT();
    const int z = NET::READ_SHORT();
    const int index = NET::READ_BYTE();
    const int type = NET::READ_BYTE();
    if (NET::READ_ERROR())
        VoxelMap::SetBlock(x, y, z, Color::white(), kBuiltBlockFallback);
    else
        VoxelMap::SetBlock(x, y, z, VoxelPalette::GetColor(index), type);
    VoxelMap::RenderBlock(x, y, z);
    VoxelMap::TryRenderGlass();
}

void Client::recv_attackblockmulti() {
    const int n = PayloadLength() / 3;
    if (n == 0) {
        VoxelMap::RenderDirty();
        VoxelMap::TryRenderGlass();
        return;
    }
    for (int i = 0; i < n; ++i) {
        const int x = NET::READ_BYTE();
        const int y = NET::READ_BYTE();
        const int z = NET::READ_BYTE();
        VoxelMap::SetBlock(x, y, z, Color::white(), 0);
        if (n == 1)
            VoxelMap::RenderBlock(x, y, z);
        else
            VoxelMap::SetBlockNearDirtyUpdate(x, y, z);
    }
    if (n > 1) VoxelMap::RenderDirty();
    VoxelMap::TryRenderGlass();
}

void Client::recv_destruction() {
    const int compressed = NET::READ_BYTE();
    const int x0 = NET::READ_SHORT();
    const int y0 = NET::READ_SHORT();
    const int z0 = NET::READ_SHORT();
    const int w = NET::READ_BYTE();
    const int h = NET::READ_BYTE();
    const int d = NET::READ_BYTE();
    const size_t cellcount = static_cast<size_t>(w) * h * d;
    const int pos = std::min(NET::READ_POS(), NET::readlen);
    std::span<const uint8_t> rest(NET::readbuffer.data() + pos, static_cast<size_t>(NET::readlen - pos));
    // Cells the frame does not hold read as 0.
    std::vector<uint8_t> cells;
    if (compressed == 1) {
        if (engine::Gzip::Decompress(rest, cellcount, cells) == engine::Gzip::Result::Damaged)
            Debug::LogWarningf("game: destruction cells at {},{},{} are damaged ({} of {} read)", x0, y0, z0,
                               cells.size(), cellcount);
    } else {
        cells.assign(rest.begin(),
                     rest.begin() + static_cast<std::ptrdiff_t>(std::min(rest.size(), cellcount)));
    }
    auto at = [&](int i, int j, int k) {
        return static_cast<size_t>(i) + static_cast<size_t>(w) * (j + static_cast<size_t>(h) * k);
    };
    auto marked = [&](size_t n) { return n < cells.size() && cells[n] != 0; };
    // A box may have up to 255^3 cells while the frame holds a few: each column of the walk (x
    // outermost, then z, then y) stops where the cells the frame holds end, and the walk of an x
    // stops at the first column they do not reach.
    auto heldRows = [&](int i, int k) -> int {
        const size_t held = cells.size();
        if (held <= static_cast<size_t>(i)) return 0;
        const size_t last = (held - 1 - static_cast<size_t>(i)) / static_cast<size_t>(w);  // j + h * k
        const size_t base = static_cast<size_t>(h) * static_cast<size_t>(k);
        return last < base ? 0 : static_cast<int>(std::min<size_t>(static_cast<size_t>(h), last - base + 1));
    };

    _MeshBuilder::Create();
    engine::Random random(static_cast<uint32_t>(x0 + y0 + z0 + w + h + d));
    float tx = random.NextRange(-2.0f, 2.0f);
    float ty = random.NextRange(-2.0f, 2.0f);
    float tz = random.NextRange(-2.0f, 2.0f);

    // Glass breaks where it stands; it never falls.
    for (int i = 0; i < w; ++i)
        for (int k = 0, rows = heldRows(i, 0); k < d && rows > 0; rows = heldRows(i, ++k))
            for (int j = 0; j < rows; ++j) {
                const size_t n = at(i, j, k);
                if (!marked(n)) continue;
                const int x = x0 + i, y = y0 + j, z = z0 + k;
                if (VoxelMap::GetBlock(x, y, z) != VoxelAtlas::FlagGlassDynamic) continue;
                cells[n] = 0;
                const Color color = VoxelMap::GetLastColor();
                VoxelMap::SetBlock(x, y, z, Color::white(), 0);
                Misc::CreateGlassFX(x, y, z, color);
            }

    const float lifetime = 2.0f + 0.02f * static_cast<float>(h);
    const Vector3 corner(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(z0));
    VoxelMultList::Begin();
    int blockcount = 0;
    // Past the cap the blocks are still cleared, but no more debris is made of them: a box over a
    // large solid world would otherwise turn every cell into falling meshes.
    int pieces = 0;
    bool capped = false;
    for (int i = 0; i < w; ++i)
        for (int k = 0, rows = heldRows(i, 0); k < d && rows > 0; rows = heldRows(i, ++k))
            for (int j = 0; j < rows; ++j) {
                if (!marked(at(i, j, k))) continue;
                ++blockcount;
                const int x = x0 + i, y = y0 + j, z = z0 + k;
                const int type = VoxelMap::GetBlock(x, y, z);
                if (type <= 0) continue;
                const Color color = VoxelMap::GetLastColor();
                VoxelMap::SetBlock(x, y, z, Color::white(), 0);
                VoxelMultList::Add(x, y, z);
                if (capped) continue;
                _BlockBuilder::Build(
                    type, Vector3(static_cast<float>(i), static_cast<float>(j), static_cast<float>(k)),
                    Vector3(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)), color);
                if (_MeshBuilder::GetVerticesCount() > kMaxDestrVertices) {
                    CreateDestr(corner, lifetime, 0, 0, 0, blockcount);
                    blockcount = 0;
                    tx = ty = tz = 0;
                    if (++pieces < kMaxDestrPieces) {
                        _MeshBuilder::Create();
                        continue;
                    }
                    capped = true;
                    _MeshBuilder::mesh.reset();
                    _MeshBuilder::Clear();
                    Debug::LogWarningf(
                        "game: destruction at {},{},{} ({}x{}x{}) reached {} debris pieces; its other "
                        "blocks vanish",
                        x0, y0, z0, w, h, d, kMaxDestrPieces);
                }
            }
    const float scale = blockcount <= 16 ? 1.0f : 0.1f;
    if (!capped) CreateDestr(corner, lifetime, tx * scale, ty * scale, tz * scale, blockcount);
    VoxelMultList::End();
    VoxelMap::RenderDirty();
    VoxelMap::TryRenderGlass();
    Misc::DeleteHoles(engine::Vector3Int(x0, y0, z0), engine::Vector3Int(w, h, d));
}

void Client::CreateDestr(Vector3 position, float lifetime, float tx, float ty, float tz, int blockcount) {
    if (_MeshBuilder::GetVerticesCount() == 0) {
        _MeshBuilder::mesh.reset();
        return;
    }
    GameObject* go = GameObject::Create("destr");
    go->name = fmt::format("destr_{}", go->GetInstanceID());
    go->transform()->SetLocalPosition(position);
    go->transform()->SetLocalRotation(engine::Quaternion::identity());
    std::shared_ptr<engine::Mesh> mesh = _MeshBuilder::ToMesh();
    go->AddComponent<engine::MeshRenderer>()->sharedMaterials = {VoxelAtlas::mat};
    go->AddComponent<engine::MeshFilter>()->sharedMesh = mesh;
    auto* body = go->AddComponent<engine::Rigidbody>();
    body->AddRelativeTorque(Vector3(tx, ty, tz), engine::ForceMode::Impulse);
    body->interpolation = engine::RigidbodyInterpolation::Interpolate;
    go->layer = Layers::Destr;
    go->AddComponent<VDestr>()->blockcount = blockcount;
    auto* collider = go->AddComponent<engine::MeshCollider>();
    collider->sharedMesh = mesh;
    collider->convex = true;
    collider->isTrigger = true;
    GOC::Add(go, lifetime, 0);
}

void Client::recv_uipowerup() {
    const int kind = NET::READ_BYTE();
    const int seconds = NET::READ_BYTE();
    HUD::SetPowerup(kind, seconds);
}

void Client::recv_hastephase() {
    HUD::SetHastePhase(NET::READ_BYTE());
}
