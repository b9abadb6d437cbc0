// Text markup and layout: any bytes parse into ordered visible stretches inside the text, and lay
// out (wrapped, at a size and width taken from the input) without reading out of range.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/gui/Font.h"
#include "engine/gui/RichText.h"
#include "engine/gui/TextLayout.h"
#include "fuzz/FuzzLoopback.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    int fontSize = 1 + data[0] % 48;
    float width = static_cast<float>(data[1]) * 2.0f;
    std::string_view text(reinterpret_cast<const char*>(data + 2), size - 2);

    size_t end = 0;
    for (const auto& s : engine::RichText::Parse(text)) {
        if (s.begin < end || s.end <= s.begin || s.end > text.size()) std::abort();
        if (s.size < 0 || s.size > engine::RichText::kMaxTagSize) std::abort();
        end = s.end;
    }
    if (engine::RichText::Strip(text).size() > text.size()) std::abort();

    static const auto font = engine::Font::Default();
    if (!font) return 0;
    engine::TextSettings settings;
    settings.font = font.get();
    settings.fontSize = fontSize;
    settings.wordWrap = true;
    settings.alignment = static_cast<engine::TextAnchor>(data[1] % 9);
    auto layout = engine::TextLayout::Build(text, settings, engine::Rect(0, 0, width, 100));
    size_t chars = layout.chars().size();
    for (const auto& line : layout.lines())
        if (line.first < 0 || line.count < 0 || static_cast<size_t>(line.first + line.count) > chars)
            std::abort();
    (void)layout.CaretRect(static_cast<int>(chars));
    (void)layout.CaretIndexAt(engine::Vector2(width, 50));
    return 0;
}
