// The console's full parser: a table of command words, each added at start-up by the folder that
// owns what it does, and the words of core itself.
#include <fmt/format.h>

#include <map>

#include "core/Console.h"
#include "core/CoreModule.h"
#include "core/Log.h"
#include "core/Main.h"
#include "engine/render/Camera.h"
#include "engine/render/ImageEffects.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"

namespace {

// Ordered, so that lookups by a view of the line need no copy of the word.
std::map<std::string, Console::Handler, std::less<>>& Table() {
    // Created on first use, so words can be added whatever the order in which other static objects
    // are set up.
    static std::map<std::string, Console::Handler, std::less<>> table;
    return table;
}

// Instantiates a template under a parent; none when the template is missing.
GameObject* Spawn(const char* path, Transform* parent) {
    auto t = Template::Load(path);
    if (!t) return nullptr;
    // A null parent is passed on as it is; the words that need the menu canvas test for it before
    // calling.
    return engine::Instantiate(*t, parent);
}

void SetAnchored(GameObject* go, Vector2 pos) {
    // An object with a plain transform has no anchored position and is left where it is.
    if (auto* rt = dynamic_cast<engine::RectTransform*>(go->transform())) rt->anchoredPosition = pos;
}

Transform* TransformOf(const Ref<GameObject>& go) {
    // Lets an empty handle stand for no parent, so callers can pass a canvas that may not exist.
    return go ? go->transform() : nullptr;
}

// A real handler for words without effect, so HasCommand still reports them as known.
void Noop(const Console::Words&) {}

}  // namespace

void Console::AddCommand(std::string_view word, Handler handler) {
    auto& table = Table();
    if (table.count(word))
        Debug::LogWarningf("console: the word '{}' is added twice; the last one holds", word);
    // Replaces the earlier handler; a plain insert would keep the first one, against the warning
    // above.
    table.insert_or_assign(std::string(word), std::move(handler));
}

bool Console::HasCommand(std::string_view word) {
    return Table().count(word) > 0;
}

std::optional<int> Console::Arg(const Words& w) {
    // Shared form check for words with one number: "log" and "log 1 2" both give none, so the
    // handler does nothing.
    if (w.size() != 2) return std::nullopt;
    return ParseInt(w[1]);
}

void Console::cmd_preview() {
    // Core's own log goes quiet first, then the event lets its subscribers do the same.
    Log::SetActive(false);
    previewMode();
}

// Runs a line without asking Gate, which is the caller's task for typed lines. The line is
// recorded even when its word is unknown.
void Console::ParsingCommand(std::string_view cmd) {
    LogStoreCmd(cmd);
    const Words words = Split(cmd);
    const auto& table = Table();
    // Split returns at least one word, so an empty line looks up "" and needs no test of its own.
    // The match is exact and case-sensitive: "Quit" does not find "quit".
    auto it = table.find(words[0]);
    if (it != table.end()) it->second(words);
}

// Fills the table with core's words. This must run before the first line is parsed, since a word
// not yet in the table is ignored.
void CoreModule::RegisterWords() {
    Console::AddCommand("fps_max", [](const Console::Words& w) {
        // Has only a lower limit and saves nothing, unlike the user parser's word: 300 stays 300
        // here, and 10 becomes 30.
        if (auto n = Console::Arg(w)) Application::SetTargetFrameRate(std::max(*n, 30));
    });
    Console::AddCommand("quit", [](const Console::Words&) { Application::Quit(); });
    Console::AddCommand("log", [](const Console::Words& w) {
        // Exactly 1 switches the log on and other numbers switch it off; without a valid number
        // the state stays.
        if (auto n = Console::Arg(w)) Log::SetActive(*n == 1);
    });
    // The engine keeps no downloaded content, so there is nothing more to clear.
    Console::AddCommand("clearcache", [](const Console::Words&) { Console::LogMessage("cache cleared"); });
    Console::AddCommand("addemo",
                        [](const Console::Words&) { engine::SceneManager::LoadScene("AdDemoScene"); });
    Console::AddCommand("preview", [](const Console::Words&) { Console::cmd_preview(); });
    Console::AddCommand("clearprefs", [](const Console::Words&) {
        // Deletes every preference, including the frame rate and statistics settings the user
        // parser saves; values already applied stay in force until something sets them again.
        Prefs::DeleteAll();
        Console::LogMessage("<color=yellow>prefs deleted</color>");
    });
    Console::AddCommand("gctest", [](const Console::Words&) {
        // The values are thrown away; the only lasting effect is that the random generator moves
        // on by 10000 draws.
        for (int i = 0; i < 10000; ++i) (void)engine::Random::value();
    });
    Console::AddCommand("social", [](const Console::Words&) {
        // Without this test a missing canvas would give a null parent, and the template would be
        // created outside the menu.
        if (!Main::goCanvasMenu) return;
        if (GameObject* go = Spawn("prefabs/ui/Social", TransformOf(Main::goCanvasMenu))) {
            go->name = "social_" + go->name;
            SetAnchored(go, Vector2(0, 0));
        }
    });
    Console::AddCommand("parentcheck", [](const Console::Words&) {
        // Created without a parent and attached afterwards, where "social" passes the parent to
        // the instantiation itself.
        if (GameObject* go = Spawn("prefabs/hudui/BombPoint", nullptr))
            go->transform()->SetParent(TransformOf(Main::goCanvasDamage));
    });
    Console::AddCommand("parentcheck2", [](const Console::Words&) {
        if (Main::goCanvas) Main::goCanvas->SetActive(false);
        if (GameObject* go = Spawn("prefabs/ui/gameend", nullptr)) {
            // The instance id keeps the names of repeated runs apart.
            go->name = fmt::format("gameend_{}", go->GetInstanceID());
            go->transform()->SetParent(TransformOf(Main::goCanvas));
        }
    });
    Console::AddCommand("addon", [](const Console::Words&) {
        if (!Main::goCanvasMenu) return;
        if (GameObject* go = Spawn("prefabs/ui/Addon", TransformOf(Main::goCanvasMenu)))
            SetAnchored(go, Vector2(-50, -140));
    });
    Console::AddCommand("disableccc", [](const Console::Words&) {
        if (!Main::goMenuCamera) return;
        if (auto* ccc = Main::goMenuCamera->GetComponent<engine::ColorCorrectionEffect>())
            Object::DestroyImmediate(ccc);
    });
    // Words the table knows that have no effect in this client.
    for (const char* word :
         {"sens",      "zoomsens", "opt",          "debugnet", "addbot", "spectator", "radarzoom",
          "sp",        "shoot",    "testhealth",   "testkill", "dcam",   "indtest",   "gameend",
          "nav",       "ai",       "selectweapon", "ht",       "ppp",    "badge",     "pprime",
          "testscore", "dumptxn",  "testtxn",      "spectest", "theme",  "reward",    "day"})
        Console::AddCommand(word, Noop);
}
