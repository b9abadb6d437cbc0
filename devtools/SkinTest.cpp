/*
 * Puts the requested name into a fixed failure message for the console; no file is opened.
 */
#include "devtools/SkinTest.h"

#include <fmt/format.h>

#include "core/Console.h"

void SkinTest::Load(std::string_view name) {
    Console::LogMessage(fmt::format("cant load skin skins/{}.png", name));
}
