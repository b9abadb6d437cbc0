// The in-map advert placements a game server directs. So far the placement lines of the last
// directive; the advert boards come with the advertising services.
#pragma once

#include <string>
#include <string_view>
#include <vector>

class MapAdvertSet {
public:
    static constexpr size_t kMaxLines = 64;
    static std::vector<std::string> lines;
    // Splits the directive at '|' into placement lines (empty ones skipped, at most kMaxLines).
    static void Set(std::string_view directive);
};
