// The client's command line.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Engine.h"

struct CommandLine {
    engine::EngineOptions options;
    bool help = false;
    std::string error;  // empty when the line was understood
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
// Splits an --exec text into console lines at ';' (blank lines dropped).
std::vector<std::string> SplitExec(const std::string& text);
const std::string& UsageText();

// A setting the client reads, with what it does.
struct SettingHelp {
    const char* key;
    const char* text;
};
const std::vector<SettingHelp>& KnownSettings();
// The keys now set (from settings.json or --set) that the client does not read, in key order.
std::vector<std::string> UnknownSettingKeys();
