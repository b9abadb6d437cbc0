// The console words of the connections and the demo recorder.
#include <fmt/format.h>

#include "core/Console.h"
#include "net/Client.h"
#include "net/DemoRec.h"
#include "net/MasterClient.h"
#include "net/NetModule.h"

namespace {

const char* TrueFalse(bool v) {
    return v ? "True" : "False";
}

// Both helpers answer false while no game client exists, so the words below can be used at any
// time.
bool Connected() {
    return Client::cs && Client::cs->isConnected();
}
bool Offline() {
    return Client::cs && Client::cs->isOffline();
}

void DemoRecSet(int value) {
    DemoRec::AllowRecord(value > 0);
    Console::LogMessage(value >= 1 ? "DEMOREC ENABLED" : "DEMOREC DISABLED");
}

}  // namespace

void NetModule::RegisterWords() {
    using Words = Console::Words;
    Console::AddCommand("cmd", [](const Words& w) {
        // A bare word without an argument sends nothing.
        if (w.size() >= 2 && Client::cs) Client::cs->send_command(Console::CmdText(w));
    });
    Console::AddCommand("rcon", [](const Words& w) {
        // Goes out over the master connection, whereas `cmd` uses the game server's.
        if (w.size() >= 2 && MasterClient::cs) MasterClient::cs->send_command(Console::RconText(w));
    });
    Console::AddCommand("ctest", [](const Words&) {
        if (Client::cs) Client::cs->send_chatmsg(0, "<b>test</b> test test chat\n");
    });
    Console::AddCommand("netstatus", [](const Words&) {
        Console::LogMessage(fmt::format("NETWORK STATUS: {}", TrueFalse(Connected())));
    });
    Console::AddCommand("clientstatus", [](const Words&) {
        Console::LogMessage(fmt::format("client status: isConnected {} isOffline {}", TrueFalse(Connected()),
                                        TrueFalse(Offline())));
    });
    Console::AddCommand("demorec", [](const Words& w) {
        if (w.size() == 2) {
            auto n = Console::ParseInt(w[1]);
            // Without a number neither the recorder nor the stored preference changes.
            if (!n) return;
            DemoRecSet(*n);
            Prefs::SetInt("qv_demorec", *n);
            return;
        }
        // Any other argument count applies the stored preference again; with none stored, 0 turns
        // recording off.
        DemoRecSet(Prefs::GetInt("qv_demorec", 0));
    });
    const Console::Handler play = [](const Words& w) {
        // Playback needs exactly one plain name and is refused while connected to a server.
        if (w.size() == 2 && !Connected() && Console::IsPlainName(w[1])) DemoRec::PlayDemo(w[1]);
    };
    // Two words share the one handler.
    Console::AddCommand("demoplay", play);
    Console::AddCommand("playdemo", play);
    Console::AddCommand("demolimit", [](const Words& w) {
        auto n = Console::Arg(w);
        if (!n) return;
        // Clamped before both uses, so the recorder and the preference agree: -5 is applied and
        // stored as 0.
        const int limit = std::max(*n, 0);
        DemoRec::LimitDemo(limit);
        Prefs::SetInt("qv_demolimit", limit);
    });
}
