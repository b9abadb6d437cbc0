// Texts: the file format, nested references and their quirks in both lookup modes, the choice of
// language at start, stepping the language with its announcement to the roots, and the built-in
// text files.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <set>
#include <sstream>

#include "core/Lang.h"
#include "core/Main.h"
#include "tests/support/EngineFixture.h"
#include "tests/support/TempDir.h"

namespace fs = std::filesystem;

namespace {

// Lang with its resources in a scratch folder; restores every static it touches.
class LangTest : public ::testing::Test {
protected:
    void SetUp() override {
        m_oldRoot = Resources::Root();
        m_oldDevice = Application::systemLanguage();
        m_root = m_dir.path() / "resources";
        fs::create_directories(m_root / "Res/local");
        Resources::SetRoot(m_root);
        Prefs::DeleteKey("lang");
    }
    void TearDown() override {
        Resources::SetRoot(m_oldRoot);
        Application::SetSystemLanguage(m_oldDevice);
        Prefs::DeleteKey("lang");
    }
    void Write(const std::string& code, const std::string& text) {
        std::ofstream(m_root / "Res/local" / ("local_" + code + ".txt"), std::ios::binary) << text;
    }

    testsupport::TempDir m_dir;
    fs::path m_root, m_oldRoot;
    engine::SystemLanguage m_oldDevice{};
};

// A chain of `links` references ending in "end": _D0|{_D1} ... _Dn|end.
std::string Chain(int links) {
    std::string s;
    for (int i = 0; i < links; ++i) s += fmt::format("_D{}|{{_D{}}}\n", i, i + 1);
    return s + fmt::format("_D{}|end\n", links);
}

const char* kTexts =
    "_W|word\n"
    "_W2|other\n"
    "_GAME_MODE0|Deathmatch\n"
    "_REF|Play {_GAME_MODE0}\n"
    "_BR|one<br>two\n"
    "_BARS|a|b\n"
    "\n"
    "no bar at all\n"
    "_SELF|me{_SELF}!\n"
    "_OPEN|keep{_W lost\n"
    "_STRAY|x{_W}y}z\n"
    "_STRAYFIRST|a}b\n"
    "_MISSING|see {_NOPE}\n"
    "_TWO|{_W} and {_W2}\n"
    "_CYCA|a{_CYCB}\n"
    "_CYCB|b{_CYCA}\n"
    "_DUP|first\n"
    "_DUP|second\n"
    "_AFTER|still loaded\n"
    "_EMPTY|\n"
    "_CRLF|windows\r\n";

struct Case {
    const char* key;
    bool newline;
    const char* expected;
};

TEST_F(LangTest, DictionaryLookupResolvesReferencesWithItsQuirks) {
    Write("en", kTexts + Chain(Lang::kMaxDepth));
    Lang::Load("en");
    ASSERT_TRUE(Lang::m_LocDict);
    EXPECT_FALSE(Lang::strarr);
    const Case cases[] = {
        {"W", false, "word"},
        {"REF", false, "Play Deathmatch"},
        {"REF", true, "Play {_GAME_MODE0}"},
        {"BR", false, "one\ntwo"},
        {"BARS", false, "BARS"},          // two "|": skipped
        {"SELF", false, "me!"},           // a reference to itself gives nothing
        {"OPEN", false, "keep"},          // an unclosed "{" drops the rest
        {"STRAY", false, "xwordywordz"},  // a stray "}" repeats the last reference
        {"STRAYFIRST", false, "ab"},      // ... and gives nothing before any reference
        {"MISSING", false, "see NOPE"},
        {"TWO", false, "word and other"},
        {"CYCA", false, "ababababaCYCB"},  // the cycle stops at the depth limit with the key's name
        {"D0", false, "end"},              // a chain as deep as the limit still resolves
        {"DUP", false, "first"},
        {"AFTER", false, "still loaded"},
        {"EMPTY", false, ""},
        {"CRLF", false, "windows"},
        {"NOSUCH", false, "NOSUCH"},
    };
    for (const Case& c : cases) EXPECT_EQ(Lang::GetString(c.key, c.newline), c.expected) << c.key;
    // Nothing is cached: the same lookup gives the same text again.
    EXPECT_EQ(Lang::GetString("REF"), "Play Deathmatch");
}

TEST_F(LangTest, DictionaryReferencesThatMultiplyStopAtTheBudget) {
    // Each text refers to the other twenty times: unbounded, one lookup would be 20^8 texts long.
    std::string a = "_MANYA|", b = "_MANYB|";
    for (int i = 0; i < 20; ++i) {
        a += "{_MANYB}";
        b += "{_MANYA}";
    }
    Write("en", a + "\n" + b + "\n");
    Lang::Load("en");
    const std::string text = Lang::GetString("MANYA");
    // Every reference past the budget shows its key: at most the budget of resolved ones, each
    // holding one text's worth of key names, plus the names themselves.
    EXPECT_LE(text.size(), static_cast<size_t>(Lang::kMaxReferences + 1) * 20 * 5);
    EXPECT_NE(text.find("MANYBMANYB"), std::string::npos);
    // A long text referred to many times stops growing near the byte bound.
    Write(
        "en", "_LONG|" + std::string(32 * 1024, 'x') + "\n_MANY|" + std::string(100, '.') + [] {
            std::string r;
            for (int i = 0; i < 100; ++i) r += "{_LONG}";
            return r;
        }() + "\n");
    Lang::Load("en");
    const std::string many = Lang::GetString("MANY");
    EXPECT_LE(many.size(), Lang::kMaxTextBytes + 32 * 1024 + 100 * 5);
    EXPECT_NE(many.find("xLONG"), std::string::npos);
}

TEST_F(LangTest, ArrayLookupResolvesOneReferencePerCallAndKeepsIt) {
    Main::UseLangNew = false;
    Write("en", kTexts);
    Lang::Load("en");
    ASSERT_TRUE(Lang::strarr);
    EXPECT_FALSE(Lang::m_LocDict);
    // In order: lookups store their resolved text back.
    const Case cases[] = {
        {"REF", true, "Play {_GAME_MODE0}"},
        {"REF", false, "Play Deathmatch"},
        {"REF", true, "Play Deathmatch"},
        {"TWO", false, "word and {_W2}"},
        {"TWO", false, "word and other"},
        {"SELF", false, "me{_SELF}!"},
        {"OPEN", false, "keep{_W lost"},
        {"MISSING", false, "see NOPE"},
        {"BR", false, "one\ntwo"},
        {"BARS", false, "BARS"},
        {"DUP", false, "first"},
        {"AFTER", false, "still loaded"},
        {"NOSUCH", false, "NOSUCH"},
    };
    for (const Case& c : cases) EXPECT_EQ(Lang::GetString(c.key, c.newline), c.expected) << c.key;
    std::string cycle = Lang::GetString("CYCA");
    EXPECT_EQ(cycle.find('{'), std::string::npos) << cycle;
}

TEST_F(LangTest, ArrayEntriesStopGrowingAtTheByteBound) {
    // B refers to itself, so it stays as written, and every lookup of A stores B's text in place of
    // each of A's references: unbounded, A would triple on every lookup.
    Main::UseLangNew = false;
    Write("en", "_A|{_B}\n_B|{_B}{_B}{_B}\n");
    Lang::Load("en");
    for (int i = 0; i < 12; ++i) (void)Lang::GetString("A");
    const std::string a = Lang::GetString("A");
    EXPECT_LE(a.size(), 2 * Lang::kMaxTextBytes);
    EXPECT_GE(a.size(), Lang::kMaxTextBytes / 3);
    EXPECT_NE(a.find("}B"), std::string::npos) << "past the bound a reference shows its key";
}

TEST_F(LangTest, MissingOrEmptyTextsLeaveNoTable) {
    Write("en", "_W|word\n");
    Write("ru", "");
    for (const char* code : {"xx", "ru"}) {
        Lang::Load("en");
        ASSERT_TRUE(Lang::m_LocDict);
        Lang::Load(code);
        EXPECT_FALSE(Lang::m_LocDict) << code;
        EXPECT_FALSE(Lang::strarr) << code;
        EXPECT_EQ(Lang::GetString("W"), "W") << code;
    }
}

TEST_F(LangTest, InitChoosesFromStoredValueOrDeviceLanguage) {
    const std::array<const char*, 4> hello = {"hello", "привет", "merhaba", "olá"};
    for (int i = 0; i < 4; ++i) Write(Lang::langlist[i], std::string("_HELLO|") + hello[i] + "\n");
    using L = engine::SystemLanguage;
    struct InitCase {
        std::optional<int> stored;
        L device;
        int lang;
    } cases[] = {
        {{}, L::English, 0}, {{}, L::Russian, 1},    {{}, L::Ukrainian, 1}, {{}, L::Belarusian, 1},
        {{}, L::Turkish, 2}, {{}, L::Portuguese, 0}, {{}, L::German, 0},    {3, L::Russian, 3},
        {0, L::Turkish, 0},  {7, L::Russian, 0},     {-1, L::Turkish, 0},  // outside the list: English
    };
    for (const auto& c : cases) {
        Prefs::DeleteKey("lang");
        if (c.stored) Prefs::SetInt("lang", *c.stored);
        Application::SetSystemLanguage(c.device);
        Lang::Init();
        EXPECT_EQ(Lang::lang, c.lang) << static_cast<int>(c.device) << " stored " << c.stored.value_or(-99);
        EXPECT_EQ(Lang::GetString("HELLO"), hello[c.lang]);
    }
}

// The built-in files: every language has exactly the keys of English and no line is skipped.
TEST(LangResources, EveryLanguageHoldsTheSameKeys) {
    std::map<std::string, std::set<std::string>> keys;
    for (const auto& code : Lang::langlist) {
        auto text = Resources::LoadText("Res/local/local_" + code);
        ASSERT_TRUE(text) << code;
        std::istringstream lines(*text);
        for (std::string line; std::getline(lines, line);) {
            if (line.empty()) continue;
            EXPECT_EQ(std::count(line.begin(), line.end(), '|'), 1) << code << ": " << line;
            EXPECT_EQ(line[0], '_') << code << ": " << line;
            EXPECT_TRUE(keys[code].insert(line.substr(0, line.find('|'))).second)
                << code << " twice: " << line;
        }
    }
    EXPECT_GT(keys["en"].size(), 30u);
    for (const auto& code : Lang::langlist) EXPECT_EQ(keys[code], keys["en"]) << code;
}

int g_heard = 0;
std::vector<std::string> g_heardBy;

class LangProbe : public Component {
public:
    LangProbe() {
        AnswerMessage("LangUpdateText", [this] {
            ++g_heard;
            g_heardBy.push_back(gameObject()->name + ":" + Lang::GetString("GAME_BACK"));
        });
    }
};
engine::ComponentType<LangProbe> kProbeType("LangProbe");

class LangSwitch : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        g_heard = 0;
        g_heardBy.clear();
        LoadSceneJson(R"({"objects": [
            {"name": "Core", "components": [{"type": "LangProbe"}]},
            {"name": "GUI", "components": [{"type": "LangProbe"}]},
            {"name": "HUD", "components": [{"type": "LangProbe"}],
             "children": [{"name": "HudText", "components": [{"type": "LangProbe"}]}]},
            {"name": "Other", "components": [{"type": "LangProbe"}]}
        ]})");
        Main::goCore = GameObject::Find("Core");
        Main::goGUI = GameObject::Find("GUI");
        Main::goHUD = GameObject::Find("HUD");
        Lang::lang = 0;
        Lang::Load("en");
    }
};

TEST_F(LangSwitch, SteppingTheLanguageReloadsAndTellsTheRoots) {
    EXPECT_EQ(Lang::GetPrevLang(), "ENGLISH");
    EXPECT_EQ(g_heard, 0) << "no change, no announcement";

    EXPECT_EQ(Lang::GetNextLang(), "РУССКИЙ");
    EXPECT_EQ(g_heardBy, (std::vector<std::string>{"Core:НАЗАД", "GUI:НАЗАД", "HUD:НАЗАД", "HudText:НАЗАД"}));

    EXPECT_EQ(Lang::GetNextLang(), "TÜRKÇE");
    EXPECT_EQ(Lang::GetNextLang(), "PORTUGUÊS(BR)");
    EXPECT_EQ(Lang::GetString("GAME_BACK"), "VOLTAR");
    g_heard = 0;
    EXPECT_EQ(Lang::GetNextLang(), "PORTUGUÊS(BR)");
    EXPECT_EQ(Lang::lang, 3);
    EXPECT_EQ(g_heard, 0) << "at the end of the list nothing reloads";

    Lang::SaveCurrLang();
    EXPECT_EQ(Prefs::GetInt("lang", -1), 3);
    EXPECT_EQ(Lang::GetPrevLang(), "TÜRKÇE");
    EXPECT_EQ(Lang::GetCurrLang(), "TÜRKÇE");
    EXPECT_EQ(Prefs::GetInt("lang", -1), 3) << "stored only when saved";

    // Roots that are gone are skipped.
    GameObject::DestroyImmediate(Main::goGUI.get());
    g_heard = 0;
    Lang::BroadCastLang();
    EXPECT_EQ(g_heard, 3);
}

}  // namespace
