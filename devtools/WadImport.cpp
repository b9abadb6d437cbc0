#include "devtools/WadImport.h"

#include <algorithm>

#include "engine/io/Debug.h"
#include "engine/scene/ComponentRegistry.h"
#include "net/NET.h"

static engine::ComponentType<WadImport> kWadImportType("WadImport");

std::vector<WadImport::WadDirEntry> WadImport::dir;
std::vector<WadImport::BspMipTex> WadImport::tex;

namespace {
constexpr int kDirEntrySize = 32;  // offset, two sizes, four bytes, a 16-byte name

// A 16-byte name field: the text up to its zero, then the rest of the 16 bytes. A name without a
// zero inside the field runs on into the bytes after it, as the archive's own readers do.
std::string ReadName() {
    const int from = NET::READ_POS();
    std::string name = NET::READ_STRING();
    const int used = NET::READ_POS() - from;
    if (used < WadImport::MAXTEXTURENAME) NET::READ_POS_SET(from + WadImport::MAXTEXTURENAME);
    return name;
}

// A file offset held to [0, size]: anything outside reads as the end, so as zeros.
int Bounded(int32_t offset, int size) {
    return offset < 0 || offset > size ? size : offset;
}
}  // namespace

void WadImport::ResetStatic() {
    dir.clear();
    tex.clear();
}

void WadImport::LoadWad(std::span<const uint8_t> raw) {
    if (raw.size() < 8) return;
    if (raw[0] != 'W' || raw[1] != 'A' || raw[2] != 'D' || raw[3] != '3') return;
    const int size = static_cast<int>(std::min<size_t>(raw.size(), 0x7fffffff));
    NET::BEGIN_READ(raw, size, 4);
    const int32_t count = NET::READ_LONG();
    const int32_t dirOffset = NET::READ_LONG();
    // Every directory entry takes 32 bytes of the file, so a count beyond that is a broken header:
    // it would only make empty entries.
    const int entries = std::clamp<int32_t>(count, 0, size / kDirEntrySize);

    dir.assign(static_cast<size_t>(entries), {});
    NET::READ_POS_SET(Bounded(dirOffset, size));
    for (auto& e : dir) {
        e.FilePos = NET::READ_LONG();
        e.Size = NET::READ_LONG();
        NET::READ_LONG();
        for (int i = 0; i < 4; ++i) NET::READ_BYTE();
        e.name = ReadName();
        e.name.clear();  // the name is read only to step over it
    }

    tex.assign(static_cast<size_t>(entries), {});
    for (size_t i = 0; i < dir.size(); ++i) {
        NET::READ_POS_SET(Bounded(dir[i].FilePos, size));
        BspMipTex t;
        t.name = ReadName();
        t.Width = NET::READ_LONG();
        t.Height = NET::READ_LONG();
        engine::Debug::Log("WAD.INIT > " + t.name + " res: " + std::to_string(t.Width) + "x" +
                           std::to_string(t.Height));
        tex[i] = std::move(t);
    }
}

Vector2 WadImport::GetTexSize(std::string_view name) {
    for (const auto& t : tex)
        if (t.name == name) return Vector2(static_cast<float>(t.Width) * 2, static_cast<float>(t.Height) * 2);
    return Vector2(128, 128);
}
