/*
 * Replaces the stored placement lines with those of a new directive.
 */
#include "social/MapAdvertSet.h"

std::vector<std::string> MapAdvertSet::lines;

void MapAdvertSet::Set(std::string_view directive) {
    lines.clear();
    size_t start = 0;
    // For "a||b", start goes 0, 2, 3, 5: the empty piece is skipped and "a" and "b" remain. The <=
    // lets start reach the end harmlessly.
    while (start <= directive.size() && lines.size() < kMaxLines) {
        size_t bar = directive.find('|', start);
        if (bar == std::string_view::npos) bar = directive.size();
        if (bar > start) lines.emplace_back(directive.substr(start, bar - start));
        start = bar + 1;
    }
}
