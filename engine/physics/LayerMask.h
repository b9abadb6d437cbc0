// Layers by name and 32-bit masks of layers. Layers 0-31; the engine names the usual built-in ones
// and the game may name the rest at start-up.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace engine {

struct LayerMask {
    int value = 0;

    constexpr LayerMask() = default;
    constexpr LayerMask(int v) : value(v) {}  // NOLINT: a mask reads as its bits, as engines allow
    constexpr operator int() const { return value; }

    // The mask of the named layers; unknown names add nothing.
    static int GetMask(std::initializer_list<std::string_view> layerNames);
    // The layer of a name, or -1 when no layer has it.
    static int NameToLayer(std::string_view layerName);
    // The name of a layer; empty for an unnamed or out-of-range layer.
    static std::string LayerToName(int layer);
    // Names a layer (an empty name clears it); out-of-range layers are ignored.
    static void SetLayerName(int layer, std::string name);
};

}  // namespace engine
