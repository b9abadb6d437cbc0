// What a GUI control shows: its text (UTF-8, with inline markup when the style allows it).
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct GUIContent {
    std::string text;

    GUIContent() = default;
    GUIContent(std::string_view t) : text(t) {}
    GUIContent(const char* t) : text(t ? t : "") {}
    GUIContent(std::string t) : text(std::move(t)) {}

    static const GUIContent& none() {
        static const GUIContent empty;
        return empty;
    }
};

}  // namespace engine
