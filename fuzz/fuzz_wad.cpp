// WAD3 texture directories: any bytes load what they can and never read outside the data, whatever
// counts and offsets the file gives.
#include <cstddef>
#include <cstdint>
#include <span>

#include "devtools/WadImport.h"
#include "engine/io/Debug.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::Debug::SetMirrorToStderr(false);
    WadImport::LoadWad(std::span<const uint8_t>(data, size));
    if (WadImport::tex.size() > size / 32 + 1) __builtin_trap();
    for (const auto& t : WadImport::tex) (void)WadImport::GetTexSize(t.name);
    WadImport::ResetStatic();
    return 0;
}
