// The game server's voxel world messages: the map stream (size, one message per 16-block cube, the
// closing message that meshes everything), block edits, the destruction of a box of blocks into
// falling debris pieces, and the two voxel-mode interface messages. Every size and count comes from
// the server: the world size is capped before anything is made, a packed cube inflates into at most
// one cube and a destruction's cells into at most its box, and a destruction makes at most
// kMaxDestrPieces debris pieces however many blocks it clears. A destruction keeps only its marked
// cells and walks only those inside the world, and a run of closing messages does its work once, so
// that what a message costs follows what it changes; both count their work for the dispatch's
// pacing (Client.h). The blocks, meshes and effects themselves are the voxel world's and the combat
// layer's, reached through ClientHooks.
#include <algorithm>
#include <bit>
#include <cstring>
#include <vector>

#include "engine/math/Random.h"
#include "engine/net/Gzip.h"
#include "engine/net/Inflater.h"
#include "net/Client.h"
#include "net/ClientHooks.h"
#include "net/MessageIds.h"
#include "net/NET.h"

namespace {

constexpr int kBuiltBlockFallback = 40;

// Payload bytes of the frame being dispatched.
int PayloadLength() {
    return std::max(0, NET::readlen - 4);
}

// The marked cells of a destruction box, one bit each in the order its passes walk them (x
// outermost, then z, then y innermost), so that a column is a run of bits and a walk costs what is
// marked, not the box. Nothing is allocated until a cell is marked.
class DestrCells {
public:
    DestrCells(int w, int h, int d) : m_w(w), m_h(h), m_d(d) {}

    bool empty() const { return m_bits.empty(); }
    // The first bit of column (i, k); its cells j = 0 .. h - 1 follow.
    size_t Column(int i, int k) const {
        return static_cast<size_t>(m_h) * (static_cast<size_t>(k) + static_cast<size_t>(m_d) * i);
    }
    // Marks the non-zero bytes of a run of cells in the frame's order (x fastest, then y, then z)
    // that starts at cell `first`.
    void Mark(size_t first, std::span<const uint8_t> bytes) {
        const size_t n = bytes.size();
        const uint8_t* p = bytes.data();
        for (size_t at = 0; at < n;) {
            uint64_t word = 0;
            if (at + sizeof word <= n) {
                std::memcpy(&word, p + at, sizeof word);
                if (word == 0) {
                    at += sizeof word;
                    continue;
                }
            }
            if (p[at] != 0) Set(first + at);
            ++at;
        }
    }
    void Clear(size_t bit) { m_bits[bit >> 6] &= ~(uint64_t{1} << (bit & 63)); }
    // Marked bits in [from, to).
    size_t Count(size_t from, size_t to) const {
        size_t n = 0;
        ForWords(from, to, [&](size_t, uint64_t bits) { n += static_cast<size_t>(std::popcount(bits)); });
        return n;
    }
    // Calls f(bit) for each marked bit in [from, to), in order; f may clear the bit it is given.
    template <typename F>
    void ForEach(size_t from, size_t to, F&& f) const {
        ForWords(from, to, [&](size_t base, uint64_t bits) {
            for (; bits != 0; bits &= bits - 1) f(base + static_cast<size_t>(std::countr_zero(bits)));
        });
    }

private:
    void Set(size_t cell) {
        if (m_bits.empty()) m_bits.assign((static_cast<size_t>(m_w) * m_h * m_d + 63) / 64, 0);
        const size_t w = static_cast<size_t>(m_w), h = static_cast<size_t>(m_h);
        const size_t i = cell % w, j = cell / w % h, k = cell / w / h;
        const size_t bit = j + Column(static_cast<int>(i), static_cast<int>(k));
        m_bits[bit >> 6] |= uint64_t{1} << (bit & 63);
    }
    // f(first bit of the word, its bits within [from, to)) for each word with a bit marked there.
    template <typename F>
    void ForWords(size_t from, size_t to, F&& f) const {
        if (m_bits.empty() || from >= to) return;
        for (size_t word = from >> 6, last = (to - 1) >> 6; word <= last; ++word) {
            uint64_t bits = m_bits[word];
            if (word == from >> 6) bits &= ~uint64_t{0} << (from & 63);
            if (word == last && (to & 63) != 0) bits &= ~(~uint64_t{0} << (to & 63));
            if (bits != 0) f(word << 6, bits);
        }
    }

    int m_w, m_h, m_d;
    std::vector<uint64_t> m_bits;
};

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
    // A closing message handed over right behind this one does the same work on the same world:
    // only the last of a run does it, so that a burst of them meshes the world and draws its radar
    // picture once.
    if (NextInBatch() == static_cast<int>(GameToClient::ZChunkFinish)) return;
    // The scene's light probes would go here; the engine keeps none.
    ClientHooks::mapStreamed();
    const engine::Vector3Int world = ClientHooks::worldExtent();
    SpendWork(static_cast<size_t>(std::max(world.x, 0)) * static_cast<size_t>(std::max(world.z, 0)));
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
    // Cells the frame does not hold read as 0. Only the marked cells are kept, so that a stream
    // inflating to a whole box of zeros costs its inflating and nothing after.
    DestrCells cells(w, h, d);
    size_t read = 0;
    if (compressed == 1) {
        size_t at = 0;
        auto mark = [&](std::span<const uint8_t> piece) {
            cells.Mark(at, piece);
            at += piece.size();
        };
        const auto result = engine::Inflater::Inflate(rest, cellcount, mark, read);
        if (result == engine::Gzip::Result::Damaged)
            Debug::LogWarningf("game: destruction cells at {},{},{} are damaged ({} of {} read)", x0, y0, z0,
                               read, cellcount);
    } else {
        read = std::min(rest.size(), cellcount);
        cells.Mark(0, rest.first(read));
    }
    SpendWork(read);

    // The world's extent in blocks: cells beyond it read as air, so they only count.
    const engine::Vector3Int world = ClientHooks::worldExtent();
    const int inX = std::clamp(world.x - x0, 0, w), inZ = std::clamp(world.z - z0, 0, d);
    const int inY = std::clamp(world.y - y0, 0, h);

    ClientHooks::debrisMeshStarted();
    engine::Random random(static_cast<uint32_t>(x0 + y0 + z0 + w + h + d));
    float tx = random.NextRange(-2.0f, 2.0f);
    float ty = random.NextRange(-2.0f, 2.0f);
    float tz = random.NextRange(-2.0f, 2.0f);

    // Glass breaks where it stands; it never falls. Both passes walk x outermost, then z, then y.
    if (!cells.empty())
        for (int i = 0; i < inX; ++i)
            for (int k = 0; k < inZ; ++k) {
                const size_t column = cells.Column(i, k);
                cells.ForEach(column, column + static_cast<size_t>(inY), [&](size_t bit) {
                    const int j = static_cast<int>(bit - column);
                    if (ClientHooks::glassBroken(x0 + i, y0 + j, z0 + k)) cells.Clear(bit);
                });
            }

    const float lifetime = 2.0f + 0.02f * static_cast<float>(h);
    const Vector3 corner(static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(z0));
    ClientHooks::boxClearStarted();
    int blockcount = 0;
    // Past the cap the blocks are still cleared, but no more debris is made of them: a box over a
    // large solid world would otherwise turn every cell into falling meshes.
    int pieces = 0;
    bool capped = false;
    auto toDebris = [&](int i, int j, int k) {
        ++blockcount;
        const int vertices = ClientHooks::blockToDebris(engine::Vector3Int(x0 + i, y0 + j, z0 + k),
                                                        engine::Vector3Int(i, j, k), !capped);
        if (vertices < 0 || capped || vertices <= kMaxDestrVertices) return;
        CreateDestr(corner, lifetime, 0, 0, 0, blockcount);
        blockcount = 0;
        tx = ty = tz = 0;
        if (++pieces < kMaxDestrPieces) {
            ClientHooks::debrisMeshStarted();
            return;
        }
        capped = true;
        ClientHooks::debrisMeshDropped();
        Debug::LogWarningf(
            "game: destruction at {},{},{} ({}x{}x{}) reached {} debris pieces; its other blocks vanish", x0,
            y0, z0, w, h, d, kMaxDestrPieces);
    };
    if (!cells.empty())
        for (int i = 0; i < w; ++i)
            for (int k = 0; k < d; ++k) {
                const size_t column = cells.Column(i, k);
                const size_t top = column + static_cast<size_t>(h);
                // The cells of a column inside the world lie below those above it.
                const size_t in = i < inX && k < inZ ? column + static_cast<size_t>(inY) : column;
                cells.ForEach(column, in,
                              [&](size_t bit) { toDebris(i, static_cast<int>(bit - column), k); });
                blockcount += static_cast<int>(cells.Count(in, top));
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
