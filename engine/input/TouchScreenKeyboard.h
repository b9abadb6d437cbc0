// The on-screen text keyboard, as a stand-in on machines without one: Open starts a text entry
// that collects what is typed (text input, Backspace), finishes on Return or keypad Enter and is
// cancelled by Escape; the game polls it. Only one entry is open at a time: opening another takes
// the focus from the first. Tests drive it with scripted input or with Finish and Cancel.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct InputEvent;

class TouchScreenKeyboard {
public:
    enum class Status { Visible, Done, Canceled, LostFocus };

    static std::shared_ptr<TouchScreenKeyboard> Open(std::string_view text = {});
    // An entry is open.
    static bool visible();
    // The open entry; none when there is none.
    static std::shared_ptr<TouchScreenKeyboard> current();

    std::string text;        // what the entry holds (the game may set it too)
    int characterLimit = 0;  // characters the entry takes; 0: up to kMaxLength
    static constexpr int kMaxLength = 4096;

    Status status() const { return m_status; }
    bool active() const { return m_status == Status::Visible; }
    // Editing ended, by Return or Escape.
    bool done() const { return m_status == Status::Done || m_status == Status::Canceled; }
    bool wasCanceled() const { return m_status == Status::Canceled; }
    // Closing an open entry by hand counts as losing the focus.
    void SetActive(bool on);
    void Finish() { Close(Status::Done); }
    void Cancel() { Close(Status::Canceled); }

    // Called by Input for every event of the frame, and at reset.
    static void HandleInput(const InputEvent& e);
    static void CloseAll();
    // The window side that starts and stops the platform's text input with the entry (set by
    // InputSdl; none in tests and headless runs).
    static void SetTextInputHook(void (*hook)(bool on));

private:
    void Close(Status how);
    Status m_status = Status::Visible;
};

}  // namespace engine
