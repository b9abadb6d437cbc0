// The developer console as far as the master client uses it: running a command line and printing a
// line the master sent. The console window, its command table and its log come with the console
// itself; until then both go to the debug log.
#pragma once

#include <string_view>

#include "core/EngineNames.h"

class Console : public Component {
public:
    static void Command(std::string_view cmd);
    static void LogMessage(std::string_view msg);
};
