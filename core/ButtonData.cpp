#include "core/ButtonData.h"

#include <algorithm>

namespace GameClass {

ButtonData::ButtonData(int idx_, std::string n, int x_, int y_, int w_, int h_, int size_, int alpha_,
                       int style_, int back_, int anchor_)
    : idx(idx_),
      keyname(std::move(n)),
      x(x_),
      y(y_),
      w(w_),
      h(h_),
      dw(w_),
      dh(h_),
      size(size_),
      alpha(alpha_),
      style(style_),
      back(back_),
      anchor(anchor_),
      s_x(x_),
      s_y(y_),
      s_w(w_),
      s_h(h_),
      s_size(size_),
      s_alpha(alpha_),
      s_back(back_) {}

void ButtonData::Restore() {
    x = s_x;
    y = s_y;
    w = s_w;
    h = s_h;
    size = s_size;
    alpha = s_alpha;
    back = s_back;
}

ButtonEvent::ButtonEvent() {
    // Each list starts with one handler that does nothing, so raising an empty list is harmless.
    AddOnPress([] {});
    AddOnRelease([] {});
}

int ButtonEvent::AddOnPress(Handler h) {
    OnPress.push_back({m_next, std::move(h)});
    return m_next++;
}

int ButtonEvent::AddOnRelease(Handler h) {
    OnRelease.push_back({m_next, std::move(h)});
    return m_next++;
}

void ButtonEvent::RemoveOnPress(int token) {
    std::erase_if(OnPress, [token](const Entry& e) { return e.token == token; });
}

void ButtonEvent::RemoveOnRelease(int token) {
    std::erase_if(OnRelease, [token](const Entry& e) { return e.token == token; });
}

void ButtonEvent::Call(const std::vector<Entry>& list) {
    // A copy, so a handler may add or remove handlers while the list is raised.
    std::vector<Entry> copy = list;
    for (auto& e : copy)
        if (e.handler) e.handler();
}

void ButtonEvent::ActionOnPress() {
    Call(OnPress);
}
void ButtonEvent::ActionOnRelease() {
    Call(OnRelease);
}

}  // namespace GameClass
