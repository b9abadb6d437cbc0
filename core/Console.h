// The text console and its command interpreter. F10 shows it over the upper half of the screen
// with the last log lines, an input line and a SEND button. The interpreter is also the game's
// script hook: map triggers, the offline server and offline buying run lines through Command. The
// console also measures the frame rate for the statistics overlay and keeps the engine's error,
// warning and exception lines.
//
// Two parsers: the user parser knows only "fps_max" and "show_stats"; the full parser knows every
// word. Typed lines reach the full parser only through a gate (premium and 1000 hard currency); the
// gate is a client-side convenience, not protection: what "cmd" and "rcon" forward is for the
// servers to authorise. Log and history are static and survive scene loads. Main thread only, except
// that the engine log callback may be called from another thread (the log is locked for that).
#pragma once

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/EngineNames.h"
#include "core/Hook.h"
#include "engine/math/Rect.h"
#include "engine/render/Texture2D.h"

class Console : public Component {
public:
    static constexpr int kMaxLog = 100;
    static constexpr int kMaxHistory = 30;

    static Console* cs;
    static bool show;
    static std::deque<std::string> loglist;  // oldest first
    static std::deque<std::string> cmdlist;  // oldest first
    static int cmdoffset;                    // -1 while not recalling
    static std::string version;
    static int fps;

    std::shared_ptr<engine::Texture2D> tblack;
    engine::Rect rblack;
    std::string command;
    engine::Rect rSend;
    float updateInterval = 0.5f;
    float accum = 0.0f;
    int frames = 0;
    float timeleft = 0.0f;

    Console();
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;
    void OnGUI() override;

    // Runs one line through the full parser, without the gate.
    static void Command(std::string_view cmd);
    static void LogMessage(std::string_view msg);
    static void Print(std::string_view msg);
    static void SetActive(bool val) { show = val; }
    static void ToggleActive() { show = !show; }
    static bool isActive() { return show; }

    // True when the line was one of the user parser's two words in their valid form.
    static bool ParsingCommandUser(std::string_view cmd);
    static void ParsingCommand(std::string_view cmd);
    static void LogStoreCmd(std::string_view cmd);
    static void cmd_preview();

    // The full parser's words. Each folder adds the words it owns at start-up; a handler gets the
    // line split into words (the word included) and returns without effect when the form does not
    // fit. An unknown word does nothing.
    using Words = std::vector<std::string>;
    using Handler = std::function<void(const Words&)>;
    static void AddCommand(std::string_view word, Handler handler);
    static bool HasCommand(std::string_view word);
    // The number in word 1 of a two-word line; none for any other form.
    static std::optional<int> Arg(const Words& words);

    // Seams to the floors above, set at start-up.
    static Hook<void(bool)> showStats;  // the user word "show_stats"
    static Hook<bool()> statsOption;    // whether the statistics overlay is switched on
    static Hook<int()> hardCurrency;    // the player's hard currency, for the gate
    static Event<> previewMode;         // the word "preview" quiets the debug output of every floor
    static void HandleLog(const std::string& logString, const std::string& stackTrace, engine::LogType type);

    // What the SEND button and the Enter key do with the input line (then cleared).
    void Send();
    void Enter();
    // Typed lines reach the full parser only when the player has premium and 1000 hard currency.
    static bool Gate();

    // Words at each space, empty words kept.
    static std::vector<std::string> Split(std::string_view line);
    // A decimal integer with an optional sign; none when the word is anything else.
    static std::optional<int> ParseInt(std::string_view word);
    // A name that a loader may take as a file or scene name: not empty, no "/", "\" or "..".
    static bool IsPlainName(std::string_view name);
    // The text "cmd" sends (each word followed by a space) and the one "rcon" sends (words joined).
    static std::string CmdText(const std::vector<std::string>& words);
    static std::string RconText(const std::vector<std::string>& words);
    // Whether a typed character may go into the input line.
    static bool AllowedChar(char32_t c);

    // Back to the state before start-up (for tests that start the engine again).
    static void ResetStatic();

private:
    void LoadEnd();
    void Layout();
    static void AddLine(std::string line, bool mirror);

    int m_logToken = 0;
};
