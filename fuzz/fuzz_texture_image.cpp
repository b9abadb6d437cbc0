// Texture image reader: any bytes given to LoadImage must decode or be refused, never crash.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/render/Texture2D.h"
#include "fuzz/FuzzLoopback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static auto tex = engine::Texture2D::Create(1, 1);
    std::vector<uint8_t> bytes(data, data + size);
    if (tex->LoadImage(bytes)) {
        (void)tex->GetPixel(tex->width() - 1, tex->height() - 1);
        tex->Reinitialize(1, 1, engine::TextureFormat::RGBA32, false);
    }
    return 0;
}
