// Small text helpers that do not depend on the machine's locale.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// A-Z to a-z; every other byte unchanged (UTF-8 stays intact).
inline std::string ToLowerAscii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

}  // namespace engine
