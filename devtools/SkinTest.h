// The developer skin loader.
#pragma once

#include <string_view>

class SkinTest {
public:
    // Always tells the console that the skin could not be loaded.
    static void Load(std::string_view name);
};
