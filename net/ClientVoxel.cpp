// The game server's voxel world messages: the map stream (size, one message per 16-block cube, the
// closing message that meshes everything), block edits, the destruction of a box of blocks into
// falling debris pieces, and the two voxel-mode interface messages. Every size and count comes from
// the server: the world size is capped before anything is made, a packed cube inflates into at most
// one cube and a destruction's cells into at most its box, and a destruction makes at most
// kMaxDestrPieces debris pieces however many blocks it clears. The blocks, meshes and effects
// themselves are the voxel world's and the combat layer's, reached through ClientHooks.
#include <algorithm>
#include <vector>

#include "engine/math/Random.h"
#include "engine/net/Gzip.h"
#include "net/Client.h"
#include "net/ClientHooks.h"
#include "net/NET.h"

namespace {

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
    ClientHooks::chunk(
        cx, cy, cz,
        NET::readbuffer.subspan(static_cast<size_t>(pos), static_cast<size_t>(NET::readlen - pos)));
}

void Client::recv_zchunk_finish() {
    // The scene's light probes would go here; the engine keeps none.
    ClientHooks::mapStreamed();
}

void Client::recv_mapinfo() {
    const int x = NET::READ_BYTE();
    const int y = NET::READ_BYTE();
    const int z = NET::READ_BYTE();
    NET::READ_STRING();
    NET::READ_STRING();
    ClientHooks::mapReset();
    if (x > kMaxMapUnitsXZ || y > kMaxMapUnitsY || z > kMaxMapUnitsXZ) {
        Debug::LogErrorf("game: map size {},{},{} refused (at most {},{},{})", x, y, z, kMaxMapUnitsXZ,
                         kMaxMapUnitsY, kMaxMapUnitsXZ);
        return;
    }
    ClientHooks::mapCreate(x, y, z);
}

void Client::recv_attackblock() {
    const int x = NET::READ_SHORT();
    const int y = NET::READ_SHORT();
    const int z = NET::READ_SHORT();
    ClientHooks::blockAttacked(x, y, z);
}

void Client::recv_buildblock() {
    const int x = NET::READ_SHORT();
    const int y = NET::READ_SHORT();
    const int z = NET::READ_SHORT();
    const int index = NET::READ_BYTE();
    const int type = NET::READ_BYTE();
    if (NET::READ_ERROR())
        ClientHooks::blockBuilt(x, y, z, std::nullopt, kBuiltBlockFallback);
    else
        ClientHooks::blockBuilt(x, y, z, index, type);
}

void Client::recv_attackblockmulti() {
    const int n = PayloadLength() / 3;
    if (n == 0) {
        ClientHooks::editsRendered(true);
        return;
    }
    for (int i = 0; i < n; ++i) {
        const int x = NET::READ_BYTE();
        const int y = NET::READ_BYTE();
        const int z = NET::READ_BYTE();
        ClientHooks::blockCleared(x, y, z, n > 1);
    }
    ClientHooks::editsRendered(n > 1);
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

    ClientHooks::debrisMeshStarted();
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
                if (ClientHooks::glassBroken(x0 + i, y0 + j, z0 + k)) cells[n] = 0;
            }

    const float lifetime = 2.0f + 0.02f * static_cast<float>(h);
    const Vector3 corner(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(z0));
    ClientHooks::boxClearStarted();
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
                const int vertices = ClientHooks::blockToDebris(engine::Vector3Int(x0 + i, y0 + j, z0 + k),
                                                                engine::Vector3Int(i, j, k), !capped);
                if (vertices < 0 || capped) continue;
                if (vertices > kMaxDestrVertices) {
                    CreateDestr(corner, lifetime, 0, 0, 0, blockcount);
                    blockcount = 0;
                    tx = ty = tz = 0;
                    if (++pieces < kMaxDestrPieces) {
                        ClientHooks::debrisMeshStarted();
                        continue;
                    }
                    capped = true;
                    ClientHooks::debrisMeshDropped();
                    Debug::LogWarningf(
                        "game: destruction at {},{},{} ({}x{}x{}) reached {} debris pieces; its other "
                        "blocks vanish",
                        x0, y0, z0, w, h, d, kMaxDestrPieces);
                }
            }
    const float scale = blockcount <= 16 ? 1.0f : 0.1f;
    if (!capped) CreateDestr(corner, lifetime, tx * scale, ty * scale, tz * scale, blockcount);
    ClientHooks::boxCleared(engine::Vector3Int(x0, y0, z0), engine::Vector3Int(w, h, d));
}

void Client::CreateDestr(Vector3 position, float lifetime, float tx, float ty, float tz, int blockcount) {
    ClientHooks::debrisPiece(position, lifetime, Vector3(tx, ty, tz), blockcount);
}

void Client::recv_uipowerup() {
    const int kind = NET::READ_BYTE();
    const int seconds = NET::READ_BYTE();
    ClientHooks::powerupShown(kind, seconds);
}

void Client::recv_hastephase() {
    ClientHooks::hastePhase(NET::READ_BYTE());
}
