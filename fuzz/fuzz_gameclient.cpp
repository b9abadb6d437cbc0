// Fuzzes the game client's dispatch: a game frame of any id, length and payload handed to it as the
// transport's current frame or as a recorded demo frame, with the recorder taking copies, in a small
// match made for each input and reset after it (FuzzGameClient.h says what the input holds).
#include <cstddef>
#include <cstdint>

#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzGameClient.h"
#include "fuzz/FuzzLoopback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::HeadlessEngine("fuzz_gameclient");
    fuzzsupport::GameClientInput(data, size);
    return 0;
}
