// The client's command line.
#pragma once

#include <string>
#include <vector>

#include "engine/scene/Engine.h"

// A scripted left click: pressed at the start of `frame`, let go one frame later, at pixel (x, y)
// of the screen counted from the upper left.
struct ScriptedClick {
    int frame = 0;
    int x = 0, y = 0;
};

struct CommandLine {
    engine::EngineOptions options;
    std::vector<ScriptedClick> clicks;  // in the order given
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
