// Text search for developer lists.
#pragma once

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>

struct StringExtensions {
    // True when `search` is empty; otherwise whether `source` contains it, ignoring case unless
    // `caseSensitive`.
    static bool SearchCompare(std::string_view source, std::string_view search, bool caseSensitive = false) {
        if (search.empty()) return true;
        if (caseSensitive) return source.find(search) != std::string_view::npos;
        const auto lower = [](std::string_view t) {
            std::string out(t);
            std::transform(out.begin(), out.end(), out.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
            return out;
        };
        return lower(source).find(lower(search)) != std::string::npos;
    }
};
