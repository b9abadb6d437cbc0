/*
 * Takes command lines, keeps a bounded log and draws both. Typed lines come in through Send or
 * Enter and scripted ones through Command; each parser first records the line with LogStoreCmd and
 * then acts on it. Every addition to the log goes through AddLine, which trims it under the lock,
 * and OnGUI copies the visible tail under the same lock before drawing. Update flips the
 * visibility and averages the frame rate, and LoadEnd must run before the black texture and the
 * areas are set.
 */
#include "core/Console.h"

#include <fmt/format.h>

#include <charconv>
#include <cstdio>
#include <mutex>

#include "core/GUIM.h"
#include "core/Main.h"
#include "core/TEX.h"
#include "engine/gui/Event.h"
#include "engine/gui/GUI.h"
#include "engine/gui/TextEditor.h"
#include "engine/gui/TextLayout.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"

Console* Console::cs = nullptr;
bool Console::show = false;
std::deque<std::string> Console::loglist;
std::deque<std::string> Console::cmdlist;
int Console::cmdoffset = -1;
std::string Console::version = "CONSOLE";
int Console::fps = 0;
Hook<void(bool)> Console::showStats;
Hook<bool()> Console::statsOption;
Hook<int()> Console::hardCurrency;
Event<> Console::previewMode;

static engine::ComponentType<Console> kConsoleType("Console");

namespace {

// The engine may deliver a log line from another thread; every change of the log takes this lock.
std::mutex& LogLock() {
    static std::mutex m;
    return m;
}

}  // namespace

Console::Console() {
    AnswerMessage("LoadEnd", [this] { LoadEnd(); });
    AnswerMessage("OnResize", [this] { Layout(); });
}

void Console::OnEnable() {
    // A token of 0 stands for not subscribed, so enabling twice does not register the callback
    // twice.
    if (m_logToken == 0) m_logToken = Debug::Subscribe(&Console::HandleLog);
}

void Console::OnDisable() {
    if (m_logToken != 0) Debug::Unsubscribe(m_logToken);
    m_logToken = 0;
}

void Console::OnDestroy() {
    // Drops the log subscription if it is still held; after an earlier OnDisable the token is 0
    // and this does nothing.
    OnDisable();
    // Another console may have taken the pointer in its own LoadEnd, so only the current one
    // clears it.
    if (cs == this) cs = nullptr;
}

void Console::LoadEnd() {
    cs = this;
    tblack = TEX::GetTextureByName("black");
    Layout();
    version = "QVX V" + Application::version();
}

void Console::Layout() {
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());
    rblack = engine::Rect(0, 0, w, h * 0.5f);
    // Flush with the lower right corner of the black area; the input line in OnGUI leaves the same
    // YRES(200) free for it.
    rSend =
        engine::Rect(w - GUIM::YRES(200), rblack.height - GUIM::YRES(40), GUIM::YRES(200), GUIM::YRES(40));
}

// ---- the log

void Console::AddLine(std::string line, bool mirror) {
    if (mirror && Debug::MirrorToStderr()) fmt::print(stderr, "[console] {}\n", line);
    // Taken after the print, so writing to stderr does not hold up other threads. The mutex is not
    // recursive: nothing that already holds it may call AddLine.
    std::lock_guard lock(LogLock());
    loglist.push_back(std::move(line));
    while (static_cast<int>(loglist.size()) > kMaxLog) loglist.pop_front();
}

void Console::LogMessage(std::string_view msg) {
    AddLine(std::string(msg), true);
}

void Console::Print(std::string_view msg) {
    AddLine(std::string(msg), true);
}

void Console::LogStoreCmd(std::string_view cmd) {
    AddLine(std::string(cmd), true);
    cmdlist.emplace_back(cmd);
    while (static_cast<int>(cmdlist.size()) > kMaxHistory) cmdlist.pop_front();
    // Ends any recall, so the next Up key starts again from the newest line, which is the one just
    // stored.
    cmdoffset = -1;
}

void Console::HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type) {
    using engine::LogType;
    // Plain messages are dropped; each kept one adds three entries to the log: the text, a blank
    // line and the stack trace.
    if (type != LogType::Error && type != LogType::Warning && type != LogType::Exception) return;
    // The engine mirrors these lines itself.
    AddLine(logString, false);
    AddLine(std::string(), false);
    AddLine(stackTrace, false);
}

// ---- frame update and GUI

void Console::Update() {
    using engine::Input;
    using engine::KeyCode;
    // The key's release is the one place that shows or hides the console; the GUI pass only keeps
    // the key away from the input line.
    if (Input::GetKeyUp(KeyCode::F10)) {
        show = !show;
        // Hiding discards a half-typed line.
        if (!show) command.clear();
        return;
    }
    if (statsOption()) {
        const float dt = Time::deltaTime();
        if (dt <= 0.0f) return;  // a frame of no time has no rate
        timeleft -= dt;
        // Sums the rate of each frame, so fps is the mean of the rates and not frames over time:
        // two frames of 0.01 s and 0.04 s give (100 + 25) / 2, cut to 62, where 2 / 0.05 would be
        // 40.
        accum += 1.0f / dt;
        frames += 1;
        // timeleft starts at 0, so the first measured frame gives a value at once; later ones
        // follow every updateInterval seconds.
        if (timeleft <= 0.0f) {
            fps = static_cast<int>(accum / static_cast<float>(frames));
            accum = 0.0f;
            frames = 0;
            timeleft = updateInterval;
        }
    }
}

bool Console::AllowedChar(char32_t c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' ||
           c == '-' || c == '.' || c == '_';
}

bool Console::Gate() {
    // The currency hook is asked only when the first test holds.
    return Main::prime >= 1 && hardCurrency() >= 1000;
}

void Console::Send() {
    LogMessage("WARNING: abuse of commands can lead to your account being blocked");
    // A copy, because the parsers take views, which must stay valid even if a command changes the
    // input line.
    const std::string line = command;
    // The full parser sees only what the user parser refused, so "fps_max 300" is clamped to 250
    // here and goes no further.
    if (!ParsingCommandUser(line) && Gate()) ParsingCommand(line);
    command.clear();
}

void Console::Enter() {
    const std::string line = command;
    // The full parser runs first and the user parser follows in any case. With the gate open,
    // "fps_max 300" sets 300 and then 250, so the user parser's limit holds as with Send.
    if (Gate()) ParsingCommand(line);
    ParsingCommandUser(line);
    command.clear();
}

void Console::OnGUI() {
    using engine::Event;
    using engine::EventType;
    using engine::GUI;
    using engine::KeyCode;
    using engine::TextAnchor;
    // On top even while hidden: the toggle key reaches the console before any field that holds the
    // keyboard, so it never reaches that field (the release in Update does the toggling). The
    // back-quote is the in-game menu's key, not the console's.
    GUI::depth = -5;
    Event& e = Event::current();
    if (e.type == EventType::KeyDown && e.keyCode == KeyCode::F10) {
        command.clear();
        e.Use();
    }
    if (!show) return;
    const auto w = static_cast<float>(engine::Screen::width());
    const auto h = static_cast<float>(engine::Screen::height());

    if (tblack) {
        GUI::color = Color(1, 1, 1, 0.75f);
        GUI::DrawTexture(rblack, tblack);
        // Back to opaque white, or the draws that follow would be translucent too.
        GUI::color = Color::white();
    }
    if (TEX::tBlack) GUI::DrawTexture(rSend, TEX::tBlack);
    GUIM::DrawText(rSend, "SEND", static_cast<int>(TextAnchor::MiddleCenter), BaseColor::White, 0, 16, true);
    if (GUIM::HideButton(rSend)) Send();

    // Newest at the bottom; lines above the screen are not drawn. The lines are copied first: drawing
    // may log, and the log callback takes the same lock.
    std::vector<std::string> shown;
    {
        std::lock_guard lock(LogLock());
        float y = h * 0.5f - 46.0f;
        // Walks from the newest line upwards in steps of 20. With a height of 720, y starts at 314
        // and the 17th line, at -6, is the last that still shows; the drawing loop below must use
        // the same start and step.
        for (auto it = loglist.rbegin(); it != loglist.rend() && y + 24.0f > 0.0f; ++it, y -= 20.0f)
            shown.push_back(*it);
    }
    float y = h * 0.5f - 46.0f;
    for (const auto& line : shown) {
        GUIM::DrawText(engine::Rect(4, y, w - 8, 24), line, static_cast<int>(TextAnchor::MiddleLeft),
                       BaseColor::Gray, 0, 20, false);
        y -= 20.0f;
    }
    GUIM::DrawText(engine::Rect(0, 8, w - 16, 24), version, static_cast<int>(TextAnchor::MiddleRight),
                   BaseColor::White, 0, 20, true);

    // Keys and typed characters are looked at before the input line sees them: the text field must
    // neither take a filtered character nor the Enter and toggle keys.
    bool recalled = false;
    if (e.type == EventType::KeyDown) {
        // Clearing the character drops just the typed sign; the key code stays for the tests
        // below.
        if (e.character != 0 && !AllowedChar(e.character)) e.character = 0;
        if (e.keyCode == KeyCode::Return || e.keyCode == KeyCode::KeypadEnter) {
            Enter();
            e.Use();
        } else if (e.keyCode == KeyCode::UpArrow && !cmdlist.empty()) {
            // Counts back from the newest line and stops at the oldest: with three stored lines,
            // repeated Up gives offsets 0, 1, 2, 2 and so indices 2, 1, 0, 0. The empty-list test
            // above keeps the index valid.
            cmdoffset = std::min(cmdoffset + 1, static_cast<int>(cmdlist.size()) - 1);
            command = cmdlist[cmdlist.size() - 1 - static_cast<size_t>(cmdoffset)];
            recalled = true;
        }
    }
    GUIM::DrawEdit(engine::Rect(4, h * 0.5f - 28, w - 8 - GUIM::YRES(200), 24), command,
                   static_cast<int>(TextAnchor::MiddleLeft), BaseColor::White, 0, 16, true, true);
    // The caret moves only after DrawEdit has handled the recalled text.
    if (recalled) {
        if (engine::TextEditor* ed = GUI::FocusedTextEditor()) ed->MoveTextEnd();
    }
}

// ---- parsing helpers

std::vector<std::string> Console::Split(std::string_view line) {
    std::vector<std::string> words;
    size_t start = 0;
    while (true) {
        const size_t sp = line.find(' ', start);
        if (sp == std::string_view::npos) {
            // The rest of the line is added even when empty, so the result has at least one word
            // and callers may read words[0]. "a  b" with two spaces gives "a", "" and "b".
            words.emplace_back(line.substr(start));
            return words;
        }
        words.emplace_back(line.substr(start, sp - start));
        start = sp + 1;
    }
}

std::optional<int> Console::ParseInt(std::string_view word) {
    // from_chars takes a minus but no plus, so one plus is removed here; the next test refuses
    // "++5".
    if (!word.empty() && word.front() == '+') word.remove_prefix(1);
    if (word.empty() || word.front() == '+') return std::nullopt;
    int value = 0;
    const auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    // Refuses overflow as well as trailing characters, so "12a" gives none instead of 12.
    if (ec != std::errc() || end != word.data() + word.size()) return std::nullopt;
    return value;
}

// Single dots are allowed: "map.v2" passes, "map..v2" does not.
bool Console::IsPlainName(std::string_view name) {
    return !name.empty() && name.find('/') == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find("..") == std::string_view::npos;
}

// The trailing space is part of the result: the words "cmd", "say", "hi" give "say hi ".
std::string Console::CmdText(const std::vector<std::string>& words) {
    std::string text;
    for (size_t i = 1; i < words.size(); ++i) {
        text += words[i];
        text += ' ';
    }
    return text;
}

std::string Console::RconText(const std::vector<std::string>& words) {
    std::string text;
    for (size_t i = 1; i < words.size(); ++i) {
        // A space goes only between words, so "rcon", "say", "hi" give "say hi" with no space at
        // the end.
        if (i > 1) text += ' ';
        text += words[i];
    }
    return text;
}

// ---- the user parser

bool Console::ParsingCommandUser(std::string_view cmd) {
    // Recorded before any check, so refused lines also appear in the log and the history.
    LogStoreCmd(cmd);
    const auto words = Split(cmd);
    // Split keeps empty words, so a doubled or trailing space makes the count wrong and the line
    // is refused.
    if (words.size() != 2) return false;
    const auto n = ParseInt(words[1]);
    if (!n) return false;
    if (words[0] == "fps_max") {
        // The clamped value is both applied and saved: 10 becomes 30 and 300 becomes 250.
        const int value = std::clamp(*n, 30, 250);
        Application::SetTargetFrameRate(value);
        Prefs::SetInt("qvx_targetfps", value);
        return true;
    }
    if (words[0] == "show_stats") {
        // Numbers above 0 switch the overlay on, but the preference keeps the number as typed.
        showStats(*n > 0);
        Prefs::SetInt("qvx_stats", *n);
        return true;
    }
    return false;
}

void Console::Command(std::string_view cmd) {
    ParsingCommand(cmd);
}

void Console::ResetStatic() {
    // Held for the whole reset, as the log callback may add a line from another thread. The hooks
    // and the command table are not reset.
    std::lock_guard lock(LogLock());
    cs = nullptr;
    show = false;
    loglist.clear();
    cmdlist.clear();
    cmdoffset = -1;
    version = "CONSOLE";
    fps = 0;
}
