// The layout of one touch control with its saved copy (`ButtonData`), and the press and release
// handlers of a control (`ButtonEvent`).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/input/Input.h"
#include "engine/math/Rect.h"

namespace GameClass {

class ButtonData {
public:
    ButtonData(int idx, std::string n, int x, int y, int w, int h, int size, int alpha, int style, int back,
               int anchor);

    int idx = 0;
    bool bar = false;
    int fid = -1;  // finger holding the control, -1 = none
    engine::Rect r, rDebug;
    std::string keyname;
    engine::TouchPhase tpStart = engine::TouchPhase::Began, tpCurr = engine::TouchPhase::Began;
    int x = 0, y = 0, w = 0, h = 0;
    int dw = 0, dh = 0;  // default size
    int size = 0;        // scale in percent
    int alpha = 0;       // opacity in percent
    int style = 0;
    int back = 0;
    int anchor = 0;
    int s_x = 0, s_y = 0, s_w = 0, s_h = 0, s_size = 0, s_alpha = 0, s_back = 0;  // saved layout

    // The saved layout back; style and anchor are not saved.
    void Restore();
};

class ButtonEvent {
public:
    using Handler = std::function<void()>;

    ButtonEvent();

    // Handlers are found again by the token AddOnPress/AddOnRelease returned.
    int AddOnPress(Handler h);
    int AddOnRelease(Handler h);
    void RemoveOnPress(int token);
    void RemoveOnRelease(int token);
    // Every handler of that list, in the order added.
    void ActionOnPress();
    void ActionOnRelease();

private:
    struct Entry {
        int token;
        Handler handler;
    };
    static void Call(const std::vector<Entry>& list);
    int m_next = 0;
    std::vector<Entry> OnPress, OnRelease;
};

}  // namespace GameClass
