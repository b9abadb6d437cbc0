/*
 * Turns the address and port held in wire order into readable form.
 */
#include "social/FriendData.h"

#include <fmt/format.h>

std::string FriendData::AddressText() const {
    const auto a = static_cast<uint32_t>(rawIP);
    return fmt::format("{}.{}.{}.{}", a & 0xFF, a >> 8 & 0xFF, a >> 16 & 0xFF, a >> 24 & 0xFF);
}

int FriendData::HostPort() const {
    const auto p = static_cast<uint32_t>(rawPort);
    // Swaps the two bytes: 0x50C3 becomes 0xC350, which is 50000.
    return static_cast<int>((p & 0xFF) << 8 | (p >> 8 & 0xFF));
}
