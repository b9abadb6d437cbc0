// The client's command line.
#pragma once

#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/scene/Engine.h"

// A scripted left click: pressed at the start of `frame`, let go one frame later, at pixel (x, y)
// of the screen counted from the upper left.
struct ScriptedClick {
    int frame = 0;
    int x = 0, y = 0;
};

// A scripted key: pressed at the start of `frame` and held for `hold` frames.
struct ScriptedKey {
    int frame = 0;
    engine::KeyCode key = engine::KeyCode::None;
    int hold = 1;
};

// A picture of the screen written at the end of `frame`.
struct ScriptedShot {
    int frame = 0;
    std::string file;
};

struct CommandLine {
    engine::EngineOptions options;
    std::vector<ScriptedClick> clicks;  // in the order given
    std::vector<ScriptedKey> keys;
    std::vector<ScriptedShot> shots;
    bool help = false;
    std::string error;  // empty when the line was understood
};

CommandLine ParseCommandLine(const std::vector<std::string>& args);
// Splits an --exec text into console lines at ';' (blank lines dropped).
std::vector<std::string> SplitExec(const std::string& text);
const std::string& UsageText();
// The key of a --key name: a letter, a digit, Space, Return, Escape, Tab, Up, Down, Left or Right;
// None for any other.
engine::KeyCode KeyFromName(const std::string& name);

// A setting the client reads, with what it does.
struct SettingHelp {
    const char* key;
    const char* text;
};
const std::vector<SettingHelp>& KnownSettings();
// The keys now set (from settings.json or --set) that the client does not read, in key order.
std::vector<std::string> UnknownSettingKeys();
