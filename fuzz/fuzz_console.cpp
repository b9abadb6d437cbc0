// Console lines as map triggers, the offline server or a master message might hand them over: any
// text, one line per input line, through both parsers. Nothing crashes, and the log and history
// stay within their bounds.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/Console.h"
#include "engine/io/Application.h"
#include "engine/scene/GameObject.h"
#include "fuzz/FuzzEngine.h"
#include "fuzz/FuzzLoopback.h"
#include "net/Client.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::HeadlessEngine("fuzz_console");
    // A fresh console object per input: words like "plinfo" add components to it.
    auto* go = engine::GameObject::Create("Core");
    go->AddComponent<Console>();
    go->BroadcastMessage("LoadEnd");
    auto* client = engine::GameObject::Create("Client")->AddComponent<Client>();
    if (size > 0 && (data[0] & 1)) client->SetOffline();

    std::string_view text(reinterpret_cast<const char*>(data), size);
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        const std::string_view line = text.substr(0, nl);
        Console::Command(line);
        Console::ParsingCommandUser(line);
        if (Console::loglist.size() > Console::kMaxLog || Console::cmdlist.size() > Console::kMaxHistory)
            __builtin_trap();
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    engine::Application::ResetQuit();
    engine::Object::DestroyImmediate(client->gameObject());
    engine::Object::DestroyImmediate(go);
    Console::ResetStatic();
    return 0;
}
