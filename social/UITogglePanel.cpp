/*
 * Registers the two widgets with the engine under their names and field lists, and gives them
 * their behaviour. In the panel, start-up and clicks both go through SetActive, so the flag, the
 * tint and the content change together. The bar only switches a toggle on and turns no other one
 * off itself.
 */
#include "social/UITogglePanel.h"

static engine::ComponentType<UITogglePanel> kUITogglePanelType(
    "UITogglePanel", {
                         engine::Field("_sourceImage", &UITogglePanel::_sourceImage),
                         engine::Field("_activeColor", &UITogglePanel::_activeColor),
                         engine::Field("_inactiveColor", &UITogglePanel::_inactiveColor),
                         engine::Field("_content", &UITogglePanel::_content),
                         engine::Field("_active", &UITogglePanel::_active),
                     });

static engine::ComponentType<UIToggleBar> kUIToggleBarType("UIToggleBar",
                                                           {engine::Field("_toggles",
                                                                          &UIToggleBar::_toggles)});

void UITogglePanel::Awake() {
    SetActive(_active);
}

void UITogglePanel::OnPointerClick(engine::PointerEventData&) {
    SetActive(!_active);
}

void UITogglePanel::SetActive(bool on) {
    _active = on;
    if (_sourceImage) _sourceImage->color = on ? _activeColor : _inactiveColor;
    if (_content) _content->SetActive(on);
}

void UIToggleBar::Awake() {
    SetSelected(0);
}

void UIToggleBar::SetSelected(int index) {
    // An empty list ends here even for index 0, since 0 >= 0 holds.
    if (index < 0 || index >= static_cast<int>(_toggles.size())) return;
    if (_toggles[index]) _toggles[index]->SetIsOn(true);
}
