// Material file reader: any JSON text becomes a material or is refused with a log line.
#include <cstddef>
#include <cstdint>
#include <string>

#include "engine/render/Material.h"
#include "fuzz/FuzzLoopback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    engine::Json j = engine::Json::parse(text, nullptr, false);
    if (!j.is_discarded()) (void)engine::Material::FromJson(j, "fuzz");
    return 0;
}
