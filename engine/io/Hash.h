// Digests of text and bytes.
#pragma once

#include <string>
#include <string_view>

namespace engine {

// MD5 of the bytes of the text (UTF-8 as stored), as 32 lower-case hexadecimal digits.
std::string Md5Hex(std::string_view text);

}  // namespace engine
