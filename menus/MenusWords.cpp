// The console words of the menus: developer maps, sign-in, notices and the render options.
#include <fmt/format.h>

#include "core/Console.h"
#include "menus/GUIHome.h"
#include "menus/GUIMain.h"
#include "menus/GUIOptions.h"
#include "menus/MenusModule.h"

void MenusModule::RegisterWords() {
    using Words = Console::Words;
    // The words include the command itself, so a size of 2 means exactly one argument. Another
    // count, or a name that fails IsPlainName, is ignored without a message.
    Console::AddCommand("devmap", [](const Words& w) {
        if (w.size() == 2 && Console::IsPlainName(w[1])) GUIMain::DevLoadMap(w[1]);
    });
    Console::AddCommand("auth", [](const Words&) { GUIHome::StartAuth(); });
    // A missing argument does nothing.
    Console::AddCommand("testnot", [](const Words& w) {
        if (auto n = Console::Arg(w)) GUIHome::SetNotification(*n, 777, "", true);
    });
    Console::AddCommand("r_blood",
                        [](const Words&) { GUIOptions::r_blood = GUIOptions::r_blood == 0 ? 1 : 0; });
    // Toggles like r_blood, where 0 becomes 1 and other values become 0, and also logs the new
    // value.
    Console::AddCommand("r_bullethole", [](const Words&) {
        GUIOptions::r_bullethole = GUIOptions::r_bullethole == 0 ? 1 : 0;
        Console::LogMessage(fmt::format("value: {}", GUIOptions::r_bullethole));
    });
}
