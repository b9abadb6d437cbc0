// The command line every content tool takes: one resources folder to write into, or --help (-h)
// for the usage. Header-only, standard library only, so each tool stays a single source file.
#pragma once

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string_view>
#include <system_error>

namespace tools {

// The folder named by the only argument. Without one, for --help and -h it prints `usage` and sets
// `exitCode` to 0; for no argument, several or another option it prints `usage` on stderr and sets 2.
inline std::optional<std::filesystem::path> ResourcesArgument(int argc, char** argv, const char* usage,
                                                              int& exitCode) {
    if (argc == 2 && (std::string_view(argv[1]) == "--help" || std::string_view(argv[1]) == "-h")) {
        std::fputs(usage, stdout);
        exitCode = 0;
        return std::nullopt;
    }
    if (argc != 2 || argv[1][0] == '-') {
        std::fputs(usage, stderr);
        exitCode = 2;
        return std::nullopt;
    }
    return std::filesystem::path(argv[1]);
}

// ResourcesArgument for the tools that write into a whole resources folder: the folder must hold
// scenes/build.txt, else `tool` says so on stderr and `exitCode` is 2.
inline std::optional<std::filesystem::path> ResourcesFolder(int argc, char** argv, const char* tool,
                                                            const char* usage, int& exitCode) {
    auto folder = ResourcesArgument(argc, argv, usage, exitCode);
    std::error_code ec;
    if (folder && !std::filesystem::is_regular_file(*folder / "scenes" / "build.txt", ec)) {
        std::fprintf(stderr, "%s: %s is not a resources folder (it has no scenes/build.txt)\n", tool,
                     folder->c_str());
        exitCode = 2;
        return std::nullopt;
    }
    return folder;
}

}  // namespace tools
