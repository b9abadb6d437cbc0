#include "core/Console.h"

void Console::Command(std::string_view cmd) {
    Debug::Logf("console command: {}", cmd);
}

void Console::LogMessage(std::string_view msg) {
    Debug::Logf("console: {}", msg);
}
