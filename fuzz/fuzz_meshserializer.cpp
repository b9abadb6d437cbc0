// Mesh cache records: any bytes must decode into a consistent mesh or be refused with the decoder's
// error, never crash or read past the record.
#include <cstddef>
#include <cstdint>
#include <span>

#include "fuzz/FuzzLoopback.h"
#include "weapons_data/MeshSerializer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    try {
        auto mesh = MeshSerializer::ReadMesh(std::span<const uint8_t>(data, size));
        const int n = mesh->vertexCount();
        for (int i : mesh->triangles())
            if (i < 0 || i >= n) __builtin_trap();
        (void)MeshSerializer::WriteMesh(mesh.get(), true);
    } catch (const MeshSerializer::Error&) {
    }
    return 0;
}
